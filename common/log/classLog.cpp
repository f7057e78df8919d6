/*
 * Writes a deliverable's per-run log file. The constructor chooses the folder (LOGS beside the
 * module, else under the per-user folder), stamps the file name with the current time and prunes
 * old logs. The pruning report is the first line written, so the file and its header appear at
 * construction. Each line goes through log: it is escaped and capped, optionally copied to
 * standard error, filtered by level and written by logToFile, which opens the file lazily.
 * enterProc and exitProc share a table of start times and an indent that nests the lines between
 * them.
 */
#include "common/log/classLog.h"

#include "common/log/LogText.h"
#include "platform/Failure.h"
#include "common/module/Module.h"
#include "platform/Clock.h"
#include "platform/Notices.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <cstdio>

namespace talvo {
namespace {

// Log files of this suite's deliverables; the clean-up touches nothing else in LOGS.
const QRegularExpression familyLogName(
    QStringLiteral("^(Rostavia|TalvoObjectControl|TalvoDirImport|Tidemark)_\\d{8}_\\d{6}\\.LOG$"));

constexpr qint64 plentyOfSpace = 500'000'000;
constexpr qint64 littleSpace = 100'000'000;

QString lineOf(QChar c, int count)
{
    return QString(count, c);
}

// Any argument containing "debug" in any case counts, so "--Debug" and "nodebug" both switch
// standard error output on. Without an application object there are no arguments to look at.
bool commandLineAsksForDebug()
{
    const QStringList arguments = QCoreApplication::instance() != nullptr ? QCoreApplication::arguments()
                                                                          : QStringList();
    for (const QString& argument : arguments)
        if (argument.toLower().contains(QLatin1String("debug")))
            return true;
    return false;
}

// Only files directly in the folder are counted, hidden ones included. Subfolders are not entered,
// and a folder that cannot be read sums to 0.
qint64 folderSize(const QString& folder)
{
    qint64 size = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden);
    while (files.hasNext()) {
        files.next();
        size += files.fileInfo().size();
    }
    return size;
}

// "###,###" of the system's locale, with nothing for zero.
QString groupedMegabytes(qint64 bytes)
{
    // Rounds to whole megabytes of 1,000,000 bytes: 1,499,999 bytes gives "1", while 499,999 gives
    // 0 and so an empty text. Group separators are switched on here, unlike in figureLocale.
    const qint64 megabytes = qRound64(static_cast<double>(bytes) / 1'000'000.0);
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return megabytes == 0 ? QString() : locale.toString(megabytes);
}

} // namespace

LogSettings LogSettings::forThisModule()
{
    LogSettings settings;
    settings.moduleFolder = Module::folder();
    settings.moduleName = Module::name();
    settings.versionText = Module::versionText();
    settings.debugOutput = commandLineAsksForDebug();
    settings.fallbackFolder = Module::perUserFolder();
    return settings;
}

// m_oLogStream is built from m_settings.moduleName after the move. That works only because
// m_settings is declared before m_oLogStream in the class.
classLog::classLog(LogSettings settings)
    : m_settings(std::move(settings)), m_oLogStream(m_settings.moduleName)
{
    // This call also sets m_strLogFolder, which the folder comparison below and checkSizeOfLogs
    // both read.
    m_strLogFile = getLogFileName();
    m_fDebugOutput = m_settings.debugOutput;
    // At Error (2), passesFilter lets every level through, VerInfo included.
    nLogLevel = LogLevel::Error;
    // The parent folders differ only when getLogFileName fell back to the per-user folder.
    if (QFileInfo(m_strLogFolder).absolutePath() != QDir(m_settings.moduleFolder).absolutePath())
        log(QStringLiteral("Cannot write LOGS beside %1; logging to %2").arg(m_settings.moduleFolder, m_strLogFolder),
            LogLevel::Warning, QStringLiteral("[classLog]Class_Initialize"));
    checkSizeOfLogs();
}

classLog::~classLog() = default;

// Escaping happens once here, so standard error and the file show the same text. A level outside
// 0..3 still passes the filter and is turned away in logToFile.
void classLog::log(const QString& strLineToLog, int nLevel, const QString& strProc)
{
    const QString text = logtext::boundedLineText(strLineToLog);
    const QString tag = logtext::boundedLineText(strProc);
    if (m_fDebugOutput) {
        const QString line = m_settings.moduleName + QStringLiteral(":(") + tag + QStringLiteral(") ") + text
                             + QLatin1Char('\n');
        std::fputs(line.toLocal8Bit().constData(), stderr);
    }
    if (logtext::passesFilter(nLogLevel, nLevel))
        logToFile(text, nLevel, tag);
}

bool classLog::DebugMode() const
{
    // A developer stepping through the program under a debugger gets failing steps
    // run again; every other run goes on with the next step.
    return logtext::underDebugger();
}

void classLog::logToFile(const QString& strLineToLog, int nLevel, const QString& strProc)
{
    if (nLevel < LogLevel::Info || nLevel > LogLevel::VerInfo) {
        reportOwnFailure(QStringLiteral("logToFile"), QStringLiteral("Subscript out of range"));
        return;
    }
    // An empty tag is shown as 20 blanks. Every tag is then cut to its first 45 characters or
    // padded on the left to 45, so texts line up in one column after the time and the level, which
    // is padded to 7.
    const QString tag = strProc.isEmpty() ? QString(20, QLatin1Char(' ')) : strProc;
    // The file opens on the first line that passes the filter. When it cannot be opened the line
    // is dropped, and the next line tries again.
    if (!m_oLogStream.isOpen())
        openLogFile();
    if (!m_oLogStream.isOpen())
        return;
    const QDateTime now = platform::Clock::instance().now();
    writeLine(now.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ')
              + logtext::levelName(nLevel).rightJustified(7) + QStringLiteral(":(")
              + tag.left(45).rightJustified(45) + QStringLiteral(") ") + m_strIndent + strLineToLog);
}

void classLog::openLogFile()
{
    // A failed open is reported through log, which comes back into logToFile and tries to open
    // again. That second failure finds the guard set and returns, so the report reaches standard
    // error only when debug output is on.
    if (!m_oLogStream.open(m_strLogFile)) {
        reportOwnFailure(QStringLiteral("logToFile"), QStringLiteral("Cannot open the log file %1: %2")
                                                          .arg(m_strLogFile, m_oLogStream.errorString()));
        return;
    }
    // Every open writes a header, so the file begun after closeLog starts with its own.
    for (const QString& line : logtext::headerLines(m_settings.moduleName, m_settings.versionText,
                                                    platform::Clock::instance().now()))
        writeLine(line);
}

void classLog::writeLine(const QString& line)
{
    if (!m_oLogStream.writeLine(line.toUtf8()))
        reportOwnFailure(QStringLiteral("logToFile"), m_oLogStream.errorString());
}

// The log reports its own trouble through itself, once: a file that never opens must
// not send the report of its failure round and round.
void classLog::reportOwnFailure(const QString& tag, const QString& description)
{
    if (m_reportingOwnFailure)
        return;
    // The flag is set before logging, so any failure raised while the report is written returns at
    // once instead of recursing. It is cleared afterwards so that a later, separate failure is
    // reported again.
    m_reportingOwnFailure = true;
    log(QStringLiteral("Err.Number = %1 Err.Description = %2").arg(unspecifiedFailureNumber).arg(description),
        LogLevel::Error, tag);
    m_reportingOwnFailure = false;
}

QString classLog::getLogFileName()
{
    const QString besideModule = QDir(m_settings.moduleFolder).filePath(QStringLiteral("LOGS"));
    QString folder = besideModule;
    // The fallback is used only when LOGS beside the module cannot be made or written and a
    // fallback folder is set. Otherwise the unusable folder is kept, and the trouble shows when
    // the file is opened.
    const bool usable = QDir().mkpath(folder) && QFileInfo(folder).isWritable();
    if (!usable && !m_settings.fallbackFolder.isEmpty()) {
        folder = QDir(m_settings.fallbackFolder).filePath(QStringLiteral("LOGS"));
        QDir().mkpath(folder);
    }
    m_strLogFolder = folder;
    return logtext::logFileName(folder, m_settings.moduleName, platform::Clock::instance().now());
}

void classLog::checkSizeOfLogs()
{
    const QString tag = QStringLiteral("[classLog]checkSizeOfLogs");
    const QStorageInfo drive(m_strLogFolder);
    // When the drive cannot be queried, free space counts as zero. Logs are then kept 10 days and
    // both megabyte figures are left empty.
    const qint64 freeBytes = drive.isValid() ? drive.bytesAvailable() : 0;
    const qint64 totalBytes = drive.isValid() ? drive.bytesTotal() : 0;
    const QDateTime cutoff = platform::Clock::instance().now().addDays(-daysToKeepLogs(freeBytes));

    log(QStringLiteral("Removing logs older than ") + logtext::dateTimeText(cutoff)
            + QStringLiteral(" - Log Directory Size: ")
            + logtext::figureLocale().toString(static_cast<double>(folderSize(m_strLogFolder)) / 1'000'000.0, 'f', 1)
            + QStringLiteral(" MB   ") + groupedMegabytes(freeBytes) + QStringLiteral(" MB Free   ")
            + groupedMegabytes(totalBytes) + QStringLiteral(" MB Total "),
        LogLevel::Info, tag);

    QDirIterator files(m_strLogFolder, QDir::Files);
    while (files.hasNext()) {
        files.next();
        const QFileInfo file = files.fileInfo();
        // A file is removed only if its name matches the suite's pattern and it was last modified
        // before the cutoff. The current file is spared by its path even when it qualifies, and a
        // removal that fails is logged while the loop goes on.
        if (!familyLogName.match(file.fileName()).hasMatch() || file.lastModified() >= cutoff)
            continue;
        if (file.absoluteFilePath() == QFileInfo(m_strLogFile).absoluteFilePath())
            continue;
        if (!QFile::remove(file.absoluteFilePath()))
            log(QStringLiteral("Err.Number = %1 Err.Description = Cannot remove %2")
                    .arg(unspecifiedFailureNumber)
                    .arg(file.fileName()),
                LogLevel::Error, tag);
    }
}

int classLog::daysToKeepLogs(qint64 freeBytes)
{
    // The comparisons are strict, so exactly 500,000,000 or exactly 100,000,000 free bytes keeps
    // logs 14 days.
    if (freeBytes > plentyOfSpace)
        return 30;
    if (freeBytes < littleSpace)
        return 10;
    return 14;
}

void classLog::enterProc(const QString& strProc)
{
    const float start = logtext::secondsSinceMidnight(platform::Clock::instance().now());
    qint16 n = 0;
    // Each entry takes the first free suffix from 0, so a routine "Load" entered again before it
    // exits gets "Load_0" and then "Load_1". The entering line is logged before the indent grows,
    // so it sits at the caller's depth.
    while (m_dictProcStart.contains(strProc + QLatin1Char('_') + QString::number(n)))
        ++n;
    const QString key = strProc + QLatin1Char('_') + QString::number(n);
    m_dictProcStart.insert(key, start);
    log(QStringLiteral("Entering ") + key, LogLevel::Info, strProc);
    ++m_nIndentLevel;
    m_strIndent = QString(2 * m_nIndentLevel, QLatin1Char(' '));
}

void classLog::exitProc(const QString& strProc)
{
    int n = 0;
    // The scan runs up to the first free suffix and then steps back to the newest entry. With no
    // entry, n becomes -1, no "name_-1" key exists, and the exit line goes out without timing. The
    // indent shrinks before logging, never below zero, so the exit line lines up with its entering
    // line.
    while (m_dictProcStart.contains(strProc + QLatin1Char('_') + QString::number(n)))
        ++n;
    --n;
    const float end = logtext::secondsSinceMidnight(platform::Clock::instance().now());
    m_nIndentLevel = std::max(0, m_nIndentLevel - 1);
    m_strIndent = QString(2 * m_nIndentLevel, QLatin1Char(' '));

    const QString key = strProc + QLatin1Char('_') + QString::number(n);
    QString text = QStringLiteral("Exiting  ") + key;
    const auto found = m_dictProcStart.constFind(key);
    if (found != m_dictProcStart.constEnd()) {
        text += logtext::timingText(found.value(), end);
        m_dictProcStart.erase(found);
    }
    log(text, LogLevel::Info, strProc);
}

void classLog::dumpRecordsets(DumpableRecordset* rsDump, const QString& strProcedure)
{
    // Nothing is dumped for a null row set, a closed one, or one at bof or eof. Rows are dumped
    // from the current one to the end, and moveFirst then leaves the caller at the first row
    // rather than where it was.
    if (rsDump == nullptr || !rsDump->isOpen() || rsDump->bof() || rsDump->eof())
        return;
    log(lineOf(QLatin1Char('*'), 80), LogLevel::VerInfo, strProcedure);
    log(QStringLiteral("Object Recordset Dump"), LogLevel::VerInfo, strProcedure);
    log(lineOf(QLatin1Char('*'), 80), LogLevel::VerInfo, strProcedure);
    while (!rsDump->eof()) {
        for (int i = 0; i < rsDump->fieldCount(); ++i) {
            const QVariant value = rsDump->fieldValue(i);
            log(rsDump->fieldName(i).leftJustified(32) + QStringLiteral("    ")
                    + (value.isNull() ? QString() : value.toString()),
                LogLevel::VerInfo, strProcedure);
        }
        rsDump->moveNext();
        log(lineOf(QLatin1Char('-'), 80), LogLevel::VerInfo, strProcedure);
    }
    rsDump->moveFirst();
}

void classLog::dumpDictionary(const Dictionary& dictDump, const QString& strProcedure)
{
    log(QStringLiteral("Dumping dictionary..."), LogLevel::Info, strProcedure);
    for (const auto& [key, item] : dictDump.entries()) {
        QString shown;
        // A nested dictionary is named but not walked. For other items the deliverable's formatter
        // is asked first, and an item it gives no text for falls back to QVariant::toString.
        if (item.metaType() == QMetaType::fromType<Dictionary>())
            shown = QStringLiteral("Dictionary...");
        else if (auto formatted = m_itemFormatter ? m_itemFormatter(item) : std::nullopt)
            shown = *formatted;
        else
            shown = item.toString();
        log(key.rightJustified(53) + QStringLiteral("    ") + shown, LogLevel::Info, strProcedure);
    }
}

void classLog::dumpCommandObject(const DumpableCommand& oCommand, const QString& strProcedure)
{
    log(lineOf(QLatin1Char('*'), 80), LogLevel::VerInfo, strProcedure);
    log(QStringLiteral("Command Object Dump: ") + oCommand.commandText(), LogLevel::VerInfo, strProcedure);
    log(lineOf(QLatin1Char('*'), 80), LogLevel::VerInfo, strProcedure);
    for (int i = 0; i < oCommand.parameterCount(); ++i)
        log(oCommand.parameterName(i).leftJustified(31) + QStringLiteral("    ")
                + oCommand.parameterValue(i).toString(),
            LogLevel::VerInfo, strProcedure);
    log(lineOf(QLatin1Char('*'), 80), LogLevel::VerInfo, strProcedure);
}

void classLog::closeLog()
{
    // The folder is chosen again and the next file is named with the time of this call. That file
    // opens, with a new header, on the next line written.
    m_oLogStream.close();
    m_strLogFile = getLogFileName();
}

classLog& oLog()
{
    // Both statics are built on the first call, the log before the subscription, so the callback
    // only ever sees a constructed log. Platform notices arrive as warnings tagged with their
    // source.
    static classLog log(LogSettings::forThisModule());
    // What the platform layers work around goes into this deliverable's log as well.
    static const platform::Notices::Subscription notices(
        [](const QString& source, const QString& text) { log.log(text, LogLevel::Warning, source); });
    return log;
}

} // namespace talvo
