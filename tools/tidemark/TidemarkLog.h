#pragma once

#include "common/log/LogFile.h"
#include "common/log/RoutineLog.h"

#include <QHash>
#include <QString>

#include <functional>

namespace talvo::tidemark {

// Tidemark's own log: one file per run, LOGS/<program>_yyyymmdd_hhmmss.LOG beside the
// program, opened for appending by the first line; every line is also copied to the
// debugger output. Routine tags take a column of 25 characters, entry times are kept by
// the tag alone; there are no dumps and no clean-up of old logs.
class TidemarkLog : public RoutineLog {
public:
    // Receives "<program>:(<tag>) <text>" for every line logged.
    using DebugOutput = std::function<void(const QString&)>;

    struct Settings {
        QString programFolder;
        QString programName; // the program's file name without extension
        QString versionText; // major.minor.revision
        DebugOutput debugOutput;

        // The running program's, with standard error as the debugger output while a
        // debugger is attached, and none otherwise.
        static Settings forThisProgram();
    };

    explicit TidemarkLog(Settings settings);
    ~TidemarkLog() override;

    // Level filter: with the default 2 everything is written.
    int nLogLevel = 2;
    const QString& strLogFile() const { return m_strLogFile; }

    void log(const QString& strLineToLog, int nLevel, const QString& strProc) override;
    bool DebugMode() const override;
    void enterProc(const QString& strProc) override;
    void exitProc(const QString& strProc) override;

private:
    void logToFile(const QString& strLineToLog, int nLevel, const QString& strProc);
    bool openLogFile();
    bool writeLine(const QString& line);
    // Reports a failure of the log through the log, once: the report's own failure is
    // not reported again.
    void reportOwnFailure(int number, const QString& description);

    Settings m_settings;
    QString m_strLogFile;
    LogFile m_oLogStream;
    int m_nIndentLevel = 0;
    QString m_strIndent;
    QHash<QString, float> m_dictProcStart;
    bool m_reportingOwnFailure = false;
};

// The program's log, made at its first use.
TidemarkLog& tidemarkLog();

} // namespace talvo::tidemark
