#pragma once

#include <QDateTime>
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
// The default text of a single-precision number: up to seven significant digits.
QString singleText(float value);
// "###0.0#####": at least one digit on each side of the point, at most six after it.
QString elapsedText(double seconds);

// "<folder>/<module>_yyyymmdd_hhmmss.LOG", stamped with the time given.
QString logFileName(const QString& folder, const QString& moduleName, const QDateTime& time);
// The four lines that open a run's part of a log file.
QStringList headerLines(const QString& moduleName, const QString& versionText, const QDateTime& started);

// True while a debugger is attached to the process.
bool underDebugger();

} // namespace talvo::logtext
