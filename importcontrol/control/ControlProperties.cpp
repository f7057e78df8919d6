/*
 * Reads and writes the control's persisted properties through a property bag. A local
 * PropertyReader turns each stored value into its field's type and raises a Failure with the
 * overflow or type-mismatch number when it cannot. read asks it for each field in turn with the
 * caller's defaults, and write hands each field and its default to the bag.
 */
#include "importcontrol/control/ControlProperties.h"

#include "common/error/ErrorHandler.h"

#include <limits>

namespace talvo::importcontrol {
namespace {

// Failure numbers the reader raises for a value too large for its field and for a value not of its
// type.
constexpr int overflow = 6;
constexpr int typeMismatch = 13;

// The names the bag keeps each property under; read and write share them, so a written value is
// found again.
const QString backColorKey = QStringLiteral("BackColor");
const QString foreColorKey = QStringLiteral("ForeColor");
const QString enabledKey = QStringLiteral("Enabled");
const QString fontKey = QStringLiteral("Font");
const QString backStyleKey = QStringLiteral("BackStyle");
const QString borderStyleKey = QStringLiteral("BorderStyle");
const QString loggingLevelKey = QStringLiteral("setLoggingLevel");
const QString languageKey = QStringLiteral("setLanguage");

[[noreturn]] void mismatch(const QString& name)
{
    raiseFailure(typeMismatch, QStringLiteral("Type mismatch: ") + name);
}

// Reads one property of the bag as its type.
class PropertyReader {
public:
    explicit PropertyReader(const platform::PropertyBag& bag) : m_bag(bag) {}

    template <typename Integer>
    Integer integer(const QString& name, Integer defaultValue) const
    {
        bool isNumber = false;
        // A value that toLongLong cannot convert, such as the text "abc", is a mismatch.
        const qlonglong value = m_bag.ReadProperty(name, defaultValue).toLongLong(&isNumber);
        if (!isNumber)
            mismatch(name);
        // The range is that of the field's own type: for the qint16 BackStyle, 40000 is above
        // 32767 and raises overflow, while 100 passes.
        if (value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max())
            raiseFailure(overflow, QStringLiteral("Overflow: ") + name);
        return static_cast<Integer>(value);
    }

    bool boolean(const QString& name, bool defaultValue) const
    {
        const QVariant value = m_bag.ReadProperty(name, defaultValue);
        if (value.typeId() == QMetaType::Bool)
            return value.toBool();
        bool isNumber = false;
        // A number counts as true when non-zero, so "0" gives false and "-1" or 2 give true. Any
        // other text must be True or False in any case, and anything else is a mismatch.
        const double number = value.toDouble(&isNumber);
        if (isNumber)
            return number != 0;
        const QString text = value.toString();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        mismatch(name);
    }

    QColor colour(const QString& name, const QColor& defaultValue) const
    {
        const QVariant value = m_bag.ReadProperty(name, defaultValue);
        // A colour stored as text goes through QColor::fromString, so names like "red" or
        // "#ff0000" are read; text it cannot parse gives an invalid colour and a mismatch.
        const QColor colour = value.typeId() == QMetaType::QColor ? value.value<QColor>()
                                                                  : QColor::fromString(value.toString());
        if (!colour.isValid())
            mismatch(name);
        return colour;
    }

    QFont font(const QString& name, const QFont& defaultValue) const
    {
        const QVariant value = m_bag.ReadProperty(name, defaultValue);
        if (value.typeId() == QMetaType::QFont)
            return value.value<QFont>();
        QFont font;
        // Only a font, or a text that QFont::fromString accepts, is read; any other type is a
        // mismatch.
        if (value.typeId() != QMetaType::QString || !font.fromString(value.toString()))
            mismatch(name);
        return font;
    }

private:
    const platform::PropertyBag& m_bag;
};

} // namespace

ControlProperties ControlProperties::defaults(const QColor& designedBackColor, const QFont& ambientFont)
{
    ControlProperties properties;
    properties.BackColor = designedBackColor;
    properties.Font = ambientFont;
    return properties;
}

ControlProperties ControlProperties::read(const platform::PropertyBag& bag, const ControlProperties& defaults)
{
    // The first field whose value fails throws, so read never returns a partly read set.
    const PropertyReader reader(bag);
    ControlProperties properties;
    properties.BackColor = reader.colour(backColorKey, defaults.BackColor);
    properties.ForeColor = reader.integer(foreColorKey, defaults.ForeColor);
    properties.Enabled = reader.boolean(enabledKey, defaults.Enabled);
    properties.Font = reader.font(fontKey, defaults.Font);
    properties.BackStyle = reader.integer(backStyleKey, defaults.BackStyle);
    properties.BorderStyle = reader.integer(borderStyleKey, defaults.BorderStyle);
    properties.setLoggingLevel = reader.integer(loggingLevelKey, defaults.setLoggingLevel);
    properties.setLanguage = reader.integer(languageKey, defaults.setLanguage);
    return properties;
}

void ControlProperties::write(platform::PropertyBag& bag, const ControlProperties& defaults) const
{
    bag.WriteProperty(backColorKey, BackColor, defaults.BackColor);
    bag.WriteProperty(foreColorKey, ForeColor, defaults.ForeColor);
    bag.WriteProperty(enabledKey, Enabled, defaults.Enabled);
    bag.WriteProperty(fontKey, Font, defaults.Font);
    bag.WriteProperty(backStyleKey, BackStyle, defaults.BackStyle);
    bag.WriteProperty(borderStyleKey, BorderStyle, defaults.BorderStyle);
    bag.WriteProperty(loggingLevelKey, setLoggingLevel, defaults.setLoggingLevel);
    bag.WriteProperty(languageKey, setLanguage, defaults.setLanguage);
}

} // namespace talvo::importcontrol
