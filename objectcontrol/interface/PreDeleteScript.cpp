/*
 * Runs the SQL script runner with update_PreDeleteObject.sql against one server's TalvoDb and
 * waits, within a time bound, for it to end. apply skips servers already handled and records a
 * server only after a run that finished with status 0. applySproc keeps one patcher for the whole
 * process, so the last patched server is remembered from one wizard start to the next. Every run
 * is logged, and a failure is logged with its cause.
 */
#include "objectcontrol/interface/PreDeleteScript.h"

#include "common/error/ErrorHandler.h"
#include "common/module/Module.h"
#include "common/util/Utilities.h"
#include "platform/ProcessLauncher.h"

#include <QDir>

namespace talvo::objectcontrol {
namespace {

const QString tag = QStringLiteral("[mdlTVCDatabase]applySproc");

using platform::ProcessLauncher;

// The checks go from earliest to latest failure: a runner that never started, one stopped at the
// bound, then a nonzero exit. E.g. a bound of 60000 is reported as "60 seconds".
QString failureText(const ProcessLauncher::Outcome& outcome, int boundMilliseconds)
{
    if (!outcome.started)
        return QStringLiteral("The script runner could not be started.");
    if (outcome.timedOut)
        return QStringLiteral("The script runner did not finish within %1 seconds and was stopped.")
            .arg(boundMilliseconds / 1000);
    return QStringLiteral("The script runner ended with exit status %1.").arg(outcome.exitCode);
}

} // namespace

PreDeleteScript::Files PreDeleteScript::besideControl()
{
    // Both files are looked up in the folder returned by Module::folder, not on the search path.
    const QDir folder(Module::folder());
    return {folder.filePath(QStringLiteral("TalvoSqlRunner")),
            folder.filePath(QStringLiteral("update_PreDeleteObject.sql"))};
}

PreDeleteScript::PreDeleteScript(Files files, int boundMilliseconds)
    : m_files(std::move(files)), m_boundMilliseconds(boundMilliseconds)
{
}

bool PreDeleteScript::apply(const QString& server)
{
    Routine routine(tag, ErrorForm::Bounded);
    // An empty server name, or the server patched last, counts as up to date without starting the
    // runner.
    if (server.isEmpty() || server == m_lastPatchedServer)
        return true;
    if (!run(server))
        return false;
    // The server is recorded only after success, so a failed server is tried again on the next
    // call.
    m_lastPatchedServer = server;
    return true;
}

QStringList PreDeleteScript::argumentsFor(const QString& server) const
{
    // E.g. server "SRV1" gives "-E -S SRV1 -d TalvoDb -i <script>".
    return {QStringLiteral("-E"),
            QStringLiteral("-S"), server,
            QStringLiteral("-d"), QStringLiteral("TalvoDb"),
            QStringLiteral("-i"), m_files.script};
}

bool PreDeleteScript::run(const QString& server) const
{
    const QStringList arguments = argumentsFor(server);
    oLog().log(QStringLiteral("Applying patched sp_PreDeleteObject with command:")
                   + commandLineOf(QStringList{m_files.runner} + arguments),
               LogLevel::Info, tag);
    const ProcessLauncher::Outcome outcome =
        ProcessLauncher::runAndWait(m_files.runner, arguments, m_boundMilliseconds, ProcessLauncher::AtBound::Kill);
    // Success needs both a normal finish and status 0, so a killed or crashed runner counts as a
    // failure.
    if (outcome.finished && outcome.exitCode == 0)
        return true;
    oLog().log(failureText(outcome, m_boundMilliseconds) + QStringLiteral(" sp_PreDeleteObject of ") + server
                   + QStringLiteral(" was not brought up to date."),
               LogLevel::Error, tag);
    return false;
}

bool applySproc(const QString& server)
{
    // Paths are resolved once, on the first call, and the one instance keeps its last patched
    // server across calls.
    static PreDeleteScript script(PreDeleteScript::besideControl());
    return script.apply(server);
}

} // namespace talvo::objectcontrol
