#include "importcontrol/control/LaunchApplication.h"

#include "common/error/ErrorHandler.h"
#include "common/util/Utilities.h"

namespace talvo::importcontrol {
namespace {

using platform::ProcessLauncher;

// The number of a program that cannot be started ("File not found").
constexpr int programNotStarted = 53;

} // namespace

ProcessLauncher::Outcome LaunchApplication(const QString& program, const QStringList& arguments)
{
    Routine routine(QStringLiteral("LaunchApplication"), ErrorForm::Bounded);
    routine.log().log(QStringLiteral("Launching ") + commandLineOf(QStringList{program} + arguments), LogLevel::Info,
                      routine.tag());
    ProcessLauncher::Outcome outcome;
    routine.run([&] {
        routine.step([&] {
            outcome = ProcessLauncher::runAndWait(program, arguments, launchWaitMilliseconds,
                                                  ProcessLauncher::AtBound::LeaveRunning);
            if (!outcome.started)
                raiseFailure(programNotStarted, QStringLiteral("The program could not be started: ") + program);
        });
        routine.log().log(QStringLiteral("lReturn = %1").arg(outcome.processId), LogLevel::Info, routine.tag());
    });
    return outcome;
}

} // namespace talvo::importcontrol
