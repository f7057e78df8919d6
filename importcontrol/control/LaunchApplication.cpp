#include "importcontrol/control/LaunchApplication.h"

#include "common/error/ErrorHandler.h"

namespace talvo::importcontrol {
namespace {

using platform::ProcessLauncher;

// The number of a program that cannot be started ("File not found").
constexpr int programNotStarted = 53;

// The program and its arguments as a command line to read in the log.
QString shownCommandLine(const QString& program, const QStringList& arguments)
{
    QStringList parts;
    for (const QString& part : QStringList{program} + arguments)
        parts.append(part.contains(QLatin1Char(' ')) ? QLatin1Char('"') + part + QLatin1Char('"') : part);
    return parts.join(QLatin1Char(' '));
}

} // namespace

ProcessLauncher::Outcome LaunchApplication(const QString& program, const QStringList& arguments)
{
    Routine routine(QStringLiteral("LaunchApplication"), ErrorForm::Bounded);
    routine.log().log(QStringLiteral("Launching ") + shownCommandLine(program, arguments), LogLevel::Info,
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
