#include "platform/ProcessLauncher.h"

#include "platform/Clock.h"

#include <QProcess>

#include <memory>

namespace talvo::platform {
namespace {

constexpr int pollMilliseconds = 50;

// A QProcess kills its program when it is destroyed, so a program left running keeps
// its QProcess until it ends.
void releaseWhenFinished(QProcess* process)
{
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

} // namespace

bool ProcessLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

ProcessLauncher::Outcome ProcessLauncher::runAndWait(const QString& program, const QStringList& arguments,
                                                     int boundMilliseconds, AtBound atBound)
{
    auto process = std::make_unique<QProcess>();
    process->start(program, arguments);

    Outcome outcome;
    outcome.started = process->waitForStarted();
    if (!outcome.started)
        return outcome;
    outcome.processId = process->processId();

    Clock& clock = Clock::instance();
    const QDateTime deadline = clock.now().addMSecs(boundMilliseconds);
    while (process->state() != QProcess::NotRunning && !process->waitForFinished(0)) {
        if (clock.now() >= deadline) {
            outcome.timedOut = true;
            break;
        }
        clock.sleep(pollMilliseconds);
    }

    if (!outcome.timedOut) {
        outcome.finished = true;
        if (process->exitStatus() == QProcess::NormalExit)
            outcome.exitCode = process->exitCode();
    } else if (atBound == AtBound::Kill) {
        process->kill();
        process->waitForFinished();
    } else {
        releaseWhenFinished(process.release());
    }
    return outcome;
}

} // namespace talvo::platform
