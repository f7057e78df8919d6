/*
 * Makes each registration run with both paths resolved against the program folder. A run whose
 * control file is absent is logged and skipped; otherwise the tool starts and is waited for up to
 * the time bound, then killed. A start failure raises a Failure; a timeout or non-zero exit is
 * only logged.
 */
#include "rostavia/startup/ControlReregistration.h"

#include "common/error/ErrorHandler.h"
#include "common/log/classLog.h"
#include "platform/ProcessLauncher.h"

#include <QDir>
#include <QFileInfo>

namespace talvo::rostavia {
namespace {

const QString logTag = QStringLiteral("[mdlMain]reregisterControls");
const QString registrationTool = QStringLiteral("TalvoRegControl");
const QString unregisterSilently = QStringLiteral("/su");
const QString registerSilently = QStringLiteral("/s");
const QString importControl = QStringLiteral("TalvoDirImport.so");
const QString objectControl = QStringLiteral("TalvoObjectControl.so");

} // namespace

using platform::ProcessLauncher;

ControlReregistration::ControlReregistration(QString programFolder) : m_programFolder(std::move(programFolder)) {}

QList<ControlReregistration::Run> ControlReregistration::runs() const
{
    // Both unregistrations come before both registrations, so the last two runs leave both
    // controls registered.
    return {
        {unregisterSilently, importControl},
        {unregisterSilently, objectControl},
        {registerSilently, importControl},
        {registerSilently, objectControl},
    };
}

void ControlReregistration::perform(const Run& run) const
{
    const QDir folder(m_programFolder);
    const QString controlPath = folder.filePath(run.controlFile);
    // The command text is built before the existence check so that the skip warning and every
    // later log line show the same command.
    const QString runText = registrationTool + QLatin1Char(' ') + run.switches + QLatin1Char(' ') + controlPath;
    if (!QFileInfo::exists(controlPath)) {
        oLog().log(QStringLiteral("Control file missing, not run: ") + runText, LogLevel::Warning, logTag);
        return;
    }

    // The tool is found beside the program, like the control file, not on the search path or in
    // the working directory.
    const ProcessLauncher::Outcome outcome =
        ProcessLauncher::runAndWait(folder.filePath(registrationTool), {run.switches, controlPath},
                                    runBoundMilliseconds, ProcessLauncher::AtBound::Kill);
    if (!outcome.started)
        raiseFailure(toolNotStarted, QStringLiteral("Cannot start the registration tool: ") + runText, logTag);
    // The exit code is looked at only when the run ended before its bound.
    if (outcome.timedOut)
        oLog().log(QStringLiteral("Stopped at its time bound: ") + runText, LogLevel::Warning, logTag);
    else if (outcome.exitCode != 0)
        oLog().log(QStringLiteral("Exit code %1 from: ").arg(outcome.exitCode) + runText, LogLevel::Warning, logTag);
}

} // namespace talvo::rostavia
