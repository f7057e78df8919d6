#pragma once

#include "common/log/LogFile.h"
#include "common/log/RoutineLog.h"
#include "common/util/Dictionary.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace talvo {

namespace LogLevel {
inline constexpr int Info = 0;
inline constexpr int Warning = 1;
inline constexpr int Error = 2;
inline constexpr int VerInfo = 3;
} // namespace LogLevel

// A row set as the log dumps it; the database layer's row sets provide it.
class DumpableRecordset {
public:
    virtual ~DumpableRecordset() = default;
    virtual bool isOpen() const = 0;
    virtual bool bof() const = 0;
    virtual bool eof() const = 0;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int index) const = 0;
    virtual QVariant fieldValue(int index) const = 0;
    virtual void moveNext() = 0;
    virtual void moveFirst() = 0;
};

// A database command as the log dumps it.
class DumpableCommand {
public:
    virtual ~DumpableCommand() = default;
    virtual QString commandText() const = 0;
    virtual int parameterCount() const = 0;
    virtual QString parameterName(int index) const = 0;
    virtual QVariant parameterValue(int index) const = 0;
};

// Where a log writes and what its header says.
struct LogSettings {
    QString moduleFolder;      // the deliverable's folder; LOGS is made beside it
    QString moduleName;        // the deliverable's file name without extension
    QString versionText;       // major.minor.revision
    bool debugOutput = false;  // copy every line to standard error
    // Where logs go when LOGS beside the deliverable cannot be written.
    QString fallbackFolder;

    // The settings of the running deliverable.
    static LogSettings forThisModule();
};

// The per-run log file of a deliverable with levels, routine tracing and dumps.
class classLog : public RoutineLog {
public:
    explicit classLog(LogSettings settings);
    ~classLog() override;
    classLog(const classLog&) = delete;
    classLog& operator=(const classLog&) = delete;

    // Level filter: with the default 2 everything is written.
    int nLogLevel = 2;

    QString strLogFile() const { return m_strLogFile; }
    void setStrLogFile(const QString& path) { m_strLogFile = path; }

    // Writes one line: control characters in the text and the tag are escaped ("\n",
    // "\x1B"), and a text longer than 2000 characters is cut, its full length noted.
    void log(const QString& strLineToLog, int nLevel, const QString& strProc) override;
    bool DebugMode() const override;
    void dumpRecordsets(DumpableRecordset* rsDump, const QString& strProcedure);
    void dumpDictionary(const Dictionary& dictDump, const QString& strProcedure);
    void dumpCommandObject(const DumpableCommand& oCommand, const QString& strProcedure);
    void enterProc(const QString& strProc) override;
    void exitProc(const QString& strProc) override;
    void closeLog();

    // How a deliverable shows items of its own types in a dictionary dump; returns an
    // empty optional for items it does not know.
    using ItemFormatter = std::function<std::optional<QString>(const QVariant&)>;
    void setItemFormatter(ItemFormatter formatter) { m_itemFormatter = std::move(formatter); }

    QString logFolder() const { return m_strLogFolder; }

    // Old logs are kept longer when the drive has room and shorter when it is nearly full.
    static int daysToKeepLogs(qint64 freeBytes);

private:
    void openLogFile();
    void logToFile(const QString& strLineToLog, int nLevel, const QString& strProc);
    QString getLogFileName();
    void checkSizeOfLogs();
    void writeLine(const QString& line);
    void reportOwnFailure(const QString& tag, const QString& description);

    LogSettings m_settings;
    QString m_strLogFile;
    LogFile m_oLogStream;
    int m_nIndentLevel = 0;
    QString m_strIndent;
    QHash<QString, float> m_dictProcStart;
    QString m_strLogFolder;
    bool m_fDebugOutput = false;
    bool m_reportingOwnFailure = false;
    ItemFormatter m_itemFormatter;
};

// The deliverable's log, created with its first use.
classLog& oLog();

} // namespace talvo
