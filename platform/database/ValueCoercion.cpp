/*
 * Converts a QVariant into the form a column or parameter of a declared DataType holds, and picks
 * a DataType for a value of its own kind. coerceToType returns a null input unchanged, then sends
 * the value to one helper per family of types. Each helper either returns the converted value or
 * calls refuse, which raises the wrong-type failure and does not return. dataTypeOfValue maps the
 * other way, and compareValues uses it to decide which values compare as numbers.
 */
#include "platform/database/ValueCoercion.h"

#include "platform/database/Guid.h"
#include "platform/database/LayerFailures.h"

#include <QDateTime>
#include <QUuid>

#include <limits>

namespace talvo::db {
namespace {

[[noreturn]] void refuse(const QVariant& value, DataType type)
{
    // The message shows the value as text and the type by its enum number, not by a name.
    fail::wrongType(QStringLiteral("\"%1\" is no value of type %2.").arg(value.toString()).arg(static_cast<int>(type)));
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

QVariant toGuid(const QVariant& value, DataType type)
{
    // A QUuid becomes braced upper-case text, the same form toText gives a QUuid.
    if (value.typeId() == QMetaType::QUuid)
        return value.toUuid().toString(QUuid::WithBraces).toUpper();
    // Text is accepted only when canonicalGuidText gives back a canonical form; any other type, or
    // text it rejects, is refused.
    if (isText(value))
        if (const auto canonical = canonicalGuidText(value.toString()))
            return *canonical;
    refuse(value, type);
}

// Integers in the range of the type; text must hold a whole number.
QVariant toInteger(const QVariant& value, DataType type, qint64 lowest, qint64 highest)
{
    bool ok = false;
    qint64 number = 0;
    // A Boolean counts as 0 or 1, so it fits every integer type, TinyInt included.
    if (value.typeId() == QMetaType::Bool) {
        number = value.toBool() ? 1 : 0;
        ok = true;
    } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double real = value.toDouble();
        // The range is checked before rounding, so qRound64 never sees a value outside the type. A
        // NaN fails both comparisons and is refused. For TinyInt, 255.4 rounds to 255, while 255.6
        // fails the check.
        ok = real >= double(lowest) && real <= double(highest);
        number = ok ? qRound64(real) : 0;
    } else {
        // Text is trimmed and must hold a whole number: " 42 " gives 42, but "4.2" fails
        // toLongLong and is refused.
        number = isText(value) ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
    }
    // This catches integers and text outside the type's range: 300 for a TinyInt is refused.
    if (!ok || number < lowest || number > highest)
        refuse(value, type);
    // Only BigInt keeps a 64-bit value; the other types narrow to int, which cannot truncate
    // because the range was checked above.
    if (type == DataType::BigInt)
        return number;
    return static_cast<int>(number);
}

QVariant toBoolean(const QVariant& value, DataType type)
{
    if (value.typeId() == QMetaType::Bool)
        return value;
    // "true" and "false" are matched in any case after trimming; any other text falls through to
    // the numeric reading below.
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    bool ok = false;
    const double number = isText(value) ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    if (!ok)
        refuse(value, type);
    // Any non-zero number is true: "2" gives true and "0.0" gives false, while "yes" cannot be
    // read as a number and is refused.
    return number != 0;
}

QVariant toReal(const QVariant& value, DataType type)
{
    bool ok = false;
    // Single, Double and Numeric all come back as a double; text is trimmed before it is parsed.
    const double number = isText(value) ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    if (!ok)
        refuse(value, type);
    return number;
}

QVariant toTimeStamp(const QVariant& value, DataType type)
{
    QDateTime moment;
    // A QDate becomes the start of that day in local time. Text must be in ISO form with optional
    // milliseconds. Any other type leaves the moment invalid, so it is refused below.
    if (value.typeId() == QMetaType::QDateTime)
        moment = value.toDateTime();
    else if (value.typeId() == QMetaType::QDate)
        moment = value.toDate().startOfDay();
    else if (isText(value))
        moment = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
    if (!moment.isValid())
        refuse(value, type);
    return moment;
}

QVariant toText(const QVariant& value, DataType type)
{
    if (value.typeId() == QMetaType::QUuid)
        return value.toUuid().toString(QUuid::WithBraces).toUpper();
    // Any type that QVariant can render as text is accepted as it stands.
    if (!value.canConvert<QString>())
        refuse(value, type);
    return value.toString();
}

QVariant toBinary(const QVariant& value, DataType type)
{
    // Only bytes are accepted; text is not encoded into bytes.
    if (value.typeId() != QMetaType::QByteArray)
        refuse(value, type);
    return value;
}

} // namespace

DataType dataTypeOfValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return DataType::Boolean;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
        return DataType::Integer;
    // An unsigned int can exceed the qint32 range, so it is placed with the 64-bit types.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return DataType::BigInt;
    case QMetaType::Float:
    case QMetaType::Double:
        return DataType::Double;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return DataType::DBTimeStamp;
    case QMetaType::QByteArray:
        return DataType::VarBinary;
    default:
        // Text and every type not listed, QUuid included, fall to VarWChar.
        return DataType::VarWChar;
    }
}

QVariant coerceToType(const QVariant& value, DataType type)
{
    // A null value becomes SQL NULL before any helper runs, so no helper ever sees a null.
    if (value.isNull())
        return {};
    switch (type) {
    case DataType::Guid:
        return toGuid(value, type);
    case DataType::TinyInt:
        // TinyInt is unsigned, 0 to 255, unlike the signed SmallInt and Integer ranges.
        return toInteger(value, type, 0, 255);
    case DataType::SmallInt:
        return toInteger(value, type, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    case DataType::Integer:
        return toInteger(value, type, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case DataType::BigInt:
        return toInteger(value, type, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    case DataType::Boolean:
        return toBoolean(value, type);
    case DataType::Single:
    case DataType::Double:
    case DataType::Numeric:
        return toReal(value, type);
    case DataType::DBTimeStamp:
        return toTimeStamp(value, type);
    case DataType::VarChar:
    case DataType::LongVarChar:
    case DataType::VarWChar:
    case DataType::LongVarWChar:
        return toText(value, type);
    case DataType::Binary:
    case DataType::VarBinary:
    case DataType::LongVarBinary:
        return toBinary(value, type);
    // Empty and Variant impose no form, so the value is returned unchanged below.
    case DataType::Empty:
    case DataType::Variant:
        break;
    }
    return value;
}

} // namespace talvo::db
