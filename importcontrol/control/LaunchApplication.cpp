/*
 * Carries out LaunchApplication inside a bounded Routine, by one of two paths. startAndWait runs
 * the program with its arguments through ProcessLauncher. openWithDesktop hands the text to
 * DesktopOpener. Each path raises its numbered failure inside its step when nothing started, and
 * then logs its outcome.
 */
#include "importcontrol/control/LaunchApplication.h"

#include "common/error/ErrorHandler.h"
#include "common/util/Utilities.h"
#include "platform/DesktopOpener.h"

namespace talvo::importcontrol {
namespace {

using platform::ProcessLauncher;

// The number of a program that cannot be started ("File not found").
constexpr int programNotStarted = 53;
// The number of a file that no program is registered to open.
constexpr int noProgramForFile = 31;

ProcessLauncher::Outcome startAndWait(Routine& routine, const QString& program, const QStringList& arguments)
{
    ProcessLauncher::Outcome outcome;
    routine.step([&] {
        // The arguments are passed as a list, not through a command line, and the wait ends at
        // launchWaitMilliseconds.
        outcome = ProcessLauncher::runAndWait(program, arguments, launchWaitMilliseconds,
                                              ProcessLauncher::AtBound::LeaveRunning);
        if (!outcome.started)
            raiseFailure(programNotStarted, QStringLiteral("The program could not be started: ") + program);
    });
    // The process id is logged from the outcome the step filled in.
    routine.log().log(QStringLiteral("lReturn = %1").arg(outcome.processId), LogLevel::Info, routine.tag());
    return outcome;
}

ProcessLauncher::Outcome openWithDesktop(Routine& routine, const QString& file)
{
    ProcessLauncher::Outcome outcome;
    routine.step([&] {
        outcome.started = platform::DesktopOpener::openTarget(file);
        if (!outcome.started)
            raiseFailure(noProgramForFile, QStringLiteral("No program on this computer opens ") + file);
    });
    routine.log().log(QStringLiteral("lReturn = ") + (outcome.started ? QStringLiteral("True") : QStringLiteral("False")),
                      LogLevel::Info, routine.tag());
    return outcome;
}

} // namespace

ProcessLauncher::Outcome LaunchApplication(const QString& program, const QStringList& arguments, bool fWait)
{
    // Arguments are only allowed with fWait, because the desktop opener takes none. Debug builds
    // stop on a call that passes arguments without fWait.
    Q_ASSERT(fWait || arguments.isEmpty());
    Routine routine(QStringLiteral("LaunchApplication"), ErrorForm::Bounded);
    routine.log().log(QStringLiteral("Launching ") + commandLineOf(QStringList{program} + arguments), LogLevel::Info,
                      routine.tag());
    ProcessLauncher::Outcome outcome;
    // The outcome starts out default, so a failed path still returns started as false.
    routine.run([&] { outcome = fWait ? startAndWait(routine, program, arguments) : openWithDesktop(routine, program); });
    return outcome;
}

} // namespace talvo::importcontrol
