#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace talvo::logtext {

// "Info", "Warning", "ERROR" or "VerInfo"; empty for any other level.
QString levelName(int level);
// Whether a line of that level is written while the log's level filter is nLogLevel:
// level 3 only at 2, level 0 only above 1, every other level always.
bool passesFilter(int nLogLevel, int level);

// Seconds since midnight, as routine tracing keeps entry times.
float secondsSinceMidnight(const QDateTime& now);
// " Start: <start> End: <end> - Elapsed: <end - start>", ending a routine's exit line:
// the times as single-precision numbers (up to seven significant digits), the elapsed
// seconds as "###0.0#####", both with the locale's decimal separator.
QString timingText(float start, float end);

// The locale as logs write figures: its decimal separator, no group separators.
QLocale figureLocale();
// The system's general date-time text: the locale's short date and its long time, with
// seconds but without a time zone.
QString dateTimeText(const QDateTime& moment);

// "<folder>/<module>_yyyymmdd_hhmmss.LOG", stamped with the time given.
QString logFileName(const QString& folder, const QString& moduleName, const QDateTime& time);
// The four lines that open a run's part of a log file.
QStringList headerLines(const QString& moduleName, const QString& versionText, const QDateTime& started);

// The text as one log line of bounded length: control characters are escaped ("\n",
// "\x1B") and a text longer than 2000 characters is cut, its full length noted, so an
// id, a name or a line of a file can neither forge nor swamp log lines.
QString boundedLineText(const QString& text);

// True while a debugger is attached to the process.
bool underDebugger();

} // namespace talvo::logtext
