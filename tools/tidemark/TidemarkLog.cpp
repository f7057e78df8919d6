/*
 * Writes Tidemark's log. Each line is bounded and copied to the debug output when one is set. If
 * it passes the level filter, it is also formatted with time, level, tag and indent and written to
 * a per-run file, which is opened with its header lines by the first such write. enterProc and
 * exitProc keep the indent and per-tag entry times, so exit lines can carry timing. Failures of
 * the log itself go back through log, guarded against recursion. tidemarkLog holds the one
 * instance, made on first use.
 */
#include "tools/tidemark/TidemarkLog.h"

#include "common/log/LogText.h"
#include "common/module/Module.h"
#include "platform/Clock.h"
#include "platform/Failure.h"

#include <QDir>

#include <cstdio>

namespace talvo::tidemark {
namespace {

constexpr int tagWidth = 25;
constexpr int subscriptOutOfRange = 9;

QDateTime now()
{
    return platform::Clock::instance().now();
}

} // namespace

TidemarkLog::Settings TidemarkLog::Settings::forThisProgram()
{
    Settings settings{Module::folder(), Module::name(), Module::versionText(), {}};
    // Standard error stands in for the debugger output, which only a debugger reads.
    if (logtext::underDebugger())
        settings.debugOutput = [](const QString& line) {
            std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
        };
    return settings;
}

TidemarkLog::TidemarkLog(Settings settings) : m_settings(std::move(settings)), m_oLogStream(m_settings.programName)
{
    // mkpath's result is not checked; if the folder is missing, openLogFile fails and is tried
    // again on each later line.
    const QString folder = QDir(m_settings.programFolder).filePath(QStringLiteral("LOGS"));
    QDir().mkpath(folder);
    // The name is fixed at construction, so the whole run writes to one file.
    m_strLogFile = logtext::logFileName(folder, m_settings.programName, now());
}

TidemarkLog::~TidemarkLog() = default;

void TidemarkLog::log(const QString& strLineToLog, int nLevel, const QString& strProc)
{
    const QString text = logtext::boundedLineText(strLineToLog);
    const QString tag = logtext::boundedLineText(strProc);
    // The debug output gets every line, even one the level filter keeps out of the file.
    if (m_settings.debugOutput)
        m_settings.debugOutput(m_settings.programName + QStringLiteral(":(") + tag + QStringLiteral(") ") + text);
    if (logtext::passesFilter(nLogLevel, nLevel))
        logToFile(text, nLevel, tag);
}

bool TidemarkLog::DebugMode() const
{
    return logtext::underDebugger();
}

void TidemarkLog::logToFile(const QString& strLineToLog, int nLevel, const QString& strProc)
{
    const QString levelName = logtext::levelName(nLevel);
    // An empty name means the level has none; the line is reported as a failure instead of
    // written.
    if (levelName.isEmpty()) {
        reportOwnFailure(subscriptOutOfRange, QStringLiteral("Subscript out of range"));
        return;
    }
    // A file that cannot be opened is tried again with the next line; the line has gone
    // to the debugger output already.
    if (!m_oLogStream.isOpen() && !openLogFile())
        return;
    // Level names are padded to 7 characters. Tags are cut to their first 25 characters and padded
    // to 25, so a 3-character tag gets 22 leading spaces and a 30-character tag loses its last 5.
    const QString line = now().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + levelName.rightJustified(7)
                         + QStringLiteral(":(") + strProc.left(tagWidth).rightJustified(tagWidth)
                         + QStringLiteral(") ") + m_strIndent + strLineToLog;
    if (!writeLine(line))
        reportOwnFailure(unspecifiedFailureNumber, m_oLogStream.errorString());
}

bool TidemarkLog::openLogFile()
{
    if (!m_oLogStream.open(m_strLogFile))
        return false;
    // Header lines go out once per successful open, and their write results are ignored.
    for (const QString& line : logtext::headerLines(m_settings.programName, m_settings.versionText, now()))
        writeLine(line);
    return true;
}

bool TidemarkLog::writeLine(const QString& line)
{
    return m_oLogStream.writeLine(line.toLocal8Bit());
}

void TidemarkLog::reportOwnFailure(int number, const QString& description)
{
    // The report logs through log, which can fail in logToFile again; the flag makes that nested
    // call return, so a report never recurses.
    if (m_reportingOwnFailure)
        return;
    m_reportingOwnFailure = true;
    log(QStringLiteral("Err.Number = %1 Err.Description = %2").arg(number).arg(description), 2,
        QStringLiteral("logToFile"));
    m_reportingOwnFailure = false;
}

void TidemarkLog::enterProc(const QString& strProc)
{
    // insert replaces an earlier entry for the same tag, so a re-entered tag is timed from its
    // latest entry.
    m_dictProcStart.insert(strProc, logtext::secondsSinceMidnight(now()));
    log(QStringLiteral("Entering ") + strProc, 0, strProc);
    // The indent grows after the Entering line is logged, so that line sits at the caller's depth
    // and the lines inside sit two spaces deeper.
    ++m_nIndentLevel;
    m_strIndent = QString(2 * m_nIndentLevel, QLatin1Char(' '));
}

void TidemarkLog::exitProc(const QString& strProc)
{
    const float end = logtext::secondsSinceMidnight(now());
    // The indent shrinks before the Exiting line, so it lines up with its Entering line; clamping
    // keeps an unmatched exit from making it negative.
    m_nIndentLevel = std::max(0, m_nIndentLevel - 1);
    m_strIndent = QString(2 * m_nIndentLevel, QLatin1Char(' '));
    QString text = QStringLiteral("Exiting ") + strProc;
    const auto found = m_dictProcStart.constFind(strProc);
    if (found != m_dictProcStart.constEnd()) {
        text += logtext::timingText(found.value(), end);
        // Erasing the entry means a second exit for the tag logs no timing.
        m_dictProcStart.erase(found);
    }
    log(text, 0, strProc);
}

TidemarkLog& tidemarkLog()
{
    // A function-local static, built on the first call and destroyed at normal exit.
    static TidemarkLog log(TidemarkLog::Settings::forThisProgram());
    return log;
}

} // namespace talvo::tidemark
