/*
 * Turns log data into text: level names and the level filter, routine timings, date-time stamps,
 * log file names, the header block, and line text with control characters escaped and its length
 * capped. Figures go through figureLocale, so decimals use the system locale's separator without
 * grouping, while the file name stamp uses a fixed pattern whatever the locale. The only state is
 * the debugger check, made once per process.
 */
#include "common/log/LogText.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <array>

namespace talvo::logtext {
namespace {

const std::array<QString, 4> levelNames{QStringLiteral("Info"), QStringLiteral("Warning"), QStringLiteral("ERROR"),
                                        QStringLiteral("VerInfo")};

// Linux names the process tracing this one on the "TracerPid:" line of /proc/self/status, with
// zero when there is none. An unreadable file or a missing line counts as no tracer, and mid(10)
// skips the ten characters of the label.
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
    return figureLocale().toString(static_cast<double>(value), 'g', 7);
}

// At least one digit after the separator, at most six.
QString elapsedText(double seconds)
{
    // A value that would print as zero is forced to 0.0, so a tiny negative elapsed time cannot
    // show as "-0.000000". Trailing zeros are then dropped down to one after the separator:
    // 1.500000 becomes "1.5" and 2.000000 becomes "2.0".
    constexpr double halfOfLastPlace = 0.0000005;
    const QLocale locale = figureLocale();
    QString text = locale.toString(std::abs(seconds) < halfOfLastPlace ? 0.0 : seconds, 'f', 6);
    const QString zero = locale.zeroDigit();
    const QString lastKept = locale.decimalPoint() + zero;
    while (text.endsWith(zero) && !text.endsWith(lastKept))
        text.chop(zero.size());
    return text;
}

// The long time format less its time zone ("t" outside quotes).
QString timeFormatWithSeconds(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    // An apostrophe toggles quoting and is kept itself, so literal text stays untouched.
    // simplified() then removes the blank left where the zone stood, so "HH:mm:ss t" gives
    // "HH:mm:ss".
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            kept += c;
    }
    return kept.simplified();
}

} // namespace

QString levelName(int level)
{
    return level >= 0 && level < static_cast<int>(levelNames.size()) ? levelNames.at(static_cast<size_t>(level))
                                                                      : QString();
}

bool passesFilter(int nLogLevel, int level)
{
    // At 2 every level passes. At 0 or 1 only warnings and errors pass. A level outside 0..3
    // always passes.
    if (level == 3)
        return nLogLevel == 2;
    if (level == 0)
        return nLogLevel > 1;
    return true;
}

float secondsSinceMidnight(const QDateTime& now)
{
    // For example, 13:00:00.250 gives 46800.25. A float near 86400 resolves only about 1/128
    // second, so times late in the day are that coarse.
    return static_cast<float>(now.time().msecsSinceStartOfDay()) / 1000.0f;
}

QString timingText(float start, float end)
{
    return QStringLiteral(" Start: ") + singleText(start) + QStringLiteral(" End: ") + singleText(end)
           + QStringLiteral(" - Elapsed: ") + elapsedText(static_cast<double>(end - start));
}

QLocale figureLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

QString dateTimeText(const QDateTime& moment)
{
    const QLocale locale;
    return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(moment.time(), timeFormatWithSeconds(locale));
}

QString logFileName(const QString& folder, const QString& moduleName, const QDateTime& time)
{
    return QDir(folder).filePath(moduleName + QLatin1Char('_') + time.toString(QStringLiteral("yyyyMMdd_HHmmss"))
                                 + QStringLiteral(".LOG"));
}

QStringList headerLines(const QString& moduleName, const QString& versionText, const QDateTime& started)
{
    const QString stars(120, QLatin1Char('*'));
    // The leading blank line sets this run apart from an earlier one in the same file. The version
    // and start time follow between two rows of 120 stars.
    return {QString(), stars,
            moduleName + QStringLiteral(" Version: ") + versionText + QStringLiteral("   Started: ")
                + dateTimeText(started),
            stars};
}

QString boundedLineText(const QString& text)
{
    // Short text with nothing to escape comes back unchanged. Any other text is rebuilt piece by
    // piece and cut before the first piece that would take it past 2000 characters, so an escape
    // is never split. For example, 2500 plain characters keep the first 2000 and then "... (2500
    // characters in all)". The count is in UTF-16 units of the original text, and the note itself
    // goes beyond the 2000.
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
        // This skips the low surrogate that was already copied with its high one.
        i += width - 1;
    }
    return line;
}

bool underDebugger()
{
    // The check runs on the first call only; a debugger attached later is not seen for the rest of
    // the run.
    static const bool attached = tracerAttached();
    return attached;
}

} // namespace talvo::logtext
