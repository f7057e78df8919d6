#include "common/log/LogText.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <array>

namespace talvo::logtext {
namespace {

const std::array<QString, 4> levelNames{QStringLiteral("Info"), QStringLiteral("Warning"), QStringLiteral("ERROR"),
                                        QStringLiteral("VerInfo")};

bool tracerAttached()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines)
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toInt() != 0;
    return false;
}

constexpr qsizetype longestLineText = 2000;

bool needsEscape(QChar c)
{
    return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
           || c.category() == QChar::Separator_Paragraph;
}

QString escaped(QChar c)
{
    switch (c.unicode()) {
    case u'\n': return QStringLiteral("\\n");
    case u'\r': return QStringLiteral("\\r");
    case u'\t': return QStringLiteral("\\t");
    default: break;
    }
    const bool small = c.unicode() <= 0xFF;
    return (small ? QStringLiteral("\\x") : QStringLiteral("\\u"))
           + QString::number(c.unicode(), 16).toUpper().rightJustified(small ? 2 : 4, QLatin1Char('0'));
}

QString singleText(float value)
{
    return QString::number(static_cast<double>(value), 'g', 7);
}

QString elapsedText(double seconds)
{
    QString text = QString::number(seconds, 'f', 6);
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text;
}

} // namespace

QString levelName(int level)
{
    return level >= 0 && level < static_cast<int>(levelNames.size()) ? levelNames.at(static_cast<size_t>(level))
                                                                      : QString();
}

bool passesFilter(int nLogLevel, int level)
{
    if (level == 3)
        return nLogLevel == 2;
    if (level == 0)
        return nLogLevel > 1;
    return true;
}

float secondsSinceMidnight(const QDateTime& now)
{
    return static_cast<float>(now.time().msecsSinceStartOfDay()) / 1000.0f;
}

QString timingText(float start, float end)
{
    return QStringLiteral(" Start: ") + singleText(start) + QStringLiteral(" End: ") + singleText(end)
           + QStringLiteral(" - Elapsed: ") + elapsedText(static_cast<double>(end - start));
}

QString logFileName(const QString& folder, const QString& moduleName, const QDateTime& time)
{
    return QDir(folder).filePath(moduleName + QLatin1Char('_') + time.toString(QStringLiteral("yyyyMMdd_HHmmss"))
                                 + QStringLiteral(".LOG"));
}

QStringList headerLines(const QString& moduleName, const QString& versionText, const QDateTime& started)
{
    const QString stars(120, QLatin1Char('*'));
    return {QString(), stars,
            moduleName + QStringLiteral(" Version: ") + versionText + QStringLiteral("   Started: ")
                + QLocale().toString(started, QLocale::ShortFormat),
            stars};
}

QString boundedLineText(const QString& text)
{
    if (text.size() <= longestLineText && std::none_of(text.cbegin(), text.cend(), needsEscape))
        return text;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A pair of surrogates is one character: it is never cut in two.
        const qsizetype width = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString piece = needsEscape(c) ? escaped(c) : text.mid(i, width);
        if (line.size() + piece.size() > longestLineText)
            return line + QStringLiteral("... (%1 characters in all)").arg(text.size());
        line += piece;
        i += width - 1;
    }
    return line;
}

bool underDebugger()
{
    static const bool attached = tracerAttached();
    return attached;
}

} // namespace talvo::logtext
