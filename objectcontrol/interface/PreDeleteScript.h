#pragma once

#include <QString>
#include <QStringList>

namespace talvo::objectcontrol {

// Brings a source server's sp_PreDeleteObject to the form the delete wizard calls,
// before a wizard starts: runs the script update_PreDeleteObject.sql against the
// server's TalvoDb through the SQL script runner and waits for it. A server counts as
// patched only after a run that ended with exit status 0, and only the last such
// server is remembered.
class PreDeleteScript {
public:
    struct Files {
        QString runner;
        QString script;
    };
    // The runner and the script as they are installed, beside the control's own file.
    static Files besideControl();

    static constexpr int defaultBoundMilliseconds = 60000;

    explicit PreDeleteScript(Files files, int boundMilliseconds = defaultBoundMilliseconds);

    // True when the server's procedure is up to date: patched now, or by the last run.
    // A failed run is logged and gives false; the next call tries again.
    bool apply(const QString& server);

private:
    // The runner's arguments for a server: trusted connection, server, catalog, script.
    QStringList argumentsFor(const QString& server) const;
    bool run(const QString& server) const;

    Files m_files;
    int m_boundMilliseconds;
    QString m_lastPatchedServer;
};

// The control's own patcher: applies the script to the server unless it was the last
// one patched.
bool applySproc(const QString& server);

} // namespace talvo::objectcontrol
