#include "rostavia/startup/ColumnDefinitions.h"

#include "common/error/ErrorHandler.h"
#include "common/module/Module.h"
#include "rostavia/startup/classColumns.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>

namespace talvo::rostavia {
namespace {

const QString sectionHeader = QStringLiteral("[Subscriber]");

// The numbers and texts the original runtime gave these failures.
constexpr int overflowError = 6;
constexpr int typeMismatchError = 13;
constexpr int badFileNumberError = 52;
constexpr int fileNotFoundError = 53;
constexpr int fileAccessError = 75;
constexpr int keyExistsError = 457;

// A text file read line by line. Reading a file that failed to open fails again on
// every read, so a reader under the error handler stops at its error bound.
class LineReader {
public:
    void open(const QString& path)
    {
        QFile file(path);
        if (!file.exists())
            raiseFailure(fileNotFoundError, QStringLiteral("File not found"), path);
        if (!file.open(QIODevice::ReadOnly))
            raiseFailure(fileAccessError, QStringLiteral("Path/File access error"), path);
        // The file is plain 8-bit text.
        m_lines = QString::fromLatin1(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        // A final line break does not start another line.
        if (m_lines->last().isEmpty())
            m_lines->removeLast();
    }

    // The next line, or nothing at the end of the file.
    std::optional<QString> readLine()
    {
        if (!m_lines)
            raiseFailure(badFileNumberError, QStringLiteral("Bad file name or number"));
        if (m_next >= m_lines->size())
            return std::nullopt;
        return m_lines->at(m_next++);
    }

private:
    std::optional<QStringList> m_lines;
    qsizetype m_next = 0;
};

// The number at the start of the text, blanks skipped, rounded half to even; 0 when
// the text does not start with one.
qint32 captionIdOf(QString field)
{
    field.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    static const QRegularExpression leadingNumber(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = leadingNumber.match(field);
    if (!match.hasMatch())
        return 0;
    const double rounded = std::nearbyint(match.captured().toDouble());
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        raiseFailure(overflowError, QStringLiteral("Overflow"));
    return static_cast<qint32>(rounded);
}

// True or False in words, or a number that is not 0.
bool hideFlagOf(const QString& field)
{
    const QString text = field.trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (!isNumber)
        raiseFailure(typeMismatchError, QStringLiteral("Type mismatch"));
    return number != 0;
}

void addDefinition(Routine& routine, Dictionary& definitions, const QStringList& fields)
{
    classColumns column;
    column.setSFieldValue(fields.at(0));
    routine.step([&] { column.setLStringId(captionIdOf(fields.at(1))); });
    routine.step([&] { column.setFHide(hideFlagOf(fields.at(2))); });
    column.setSDisplayCriteria(fields.at(3));
    routine.step([&] {
        const QString key = fields.at(0).toLower();
        // The first definition of a field stands.
        if (definitions.exists(key))
            raiseFailure(keyExistsError, QStringLiteral("This key is already associated with an element of this collection"));
        definitions.add(key, QVariant::fromValue(column));
    });
}

} // namespace

Dictionary initializeSubscriberColumns()
{
    Dictionary result;
    Routine routine(QStringLiteral("[mdlInitialize]initializeSubscriberColumns"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        Dictionary definitions;
        LineReader file;
        routine.step([&] { file.open(QDir(Module::folder()).filePath(QStringLiteral("ColumnDefiniations.cfg"))); });
        bool inSection = false;
        for (;;) {
            std::optional<QString> line;
            if (!routine.step([&] { line = file.readLine(); }))
                continue;
            if (!line)
                break;
            if (!inSection) {
                inSection = *line == sectionHeader;
                continue;
            }
            const QStringList fields = line->split(QLatin1Char(','));
            if (fields.size() != 4)
                break;
            addDefinition(routine, definitions, fields);
        }
        // Leaving through the error bound drops what was read so far.
        result = definitions;
    });
    return result;
}

} // namespace talvo::rostavia
