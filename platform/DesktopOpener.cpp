#include "platform/DesktopOpener.h"

#include "platform/ProcessLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace talvo::platform {
namespace {

// The desktop's opener ends as soon as it has handed the target on, or has found
// nothing to hand it to; some hand it to a program that they then wait for.
constexpr int openerAnswerMilliseconds = 2000;

DesktopOpener::Handler& installedHandler()
{
    static DesktopOpener::Handler handler;
    return handler;
}

QUrl urlOf(const QString& target)
{
    // Absolute paths open as files (blanks and all); everything else as an address.
    if (QFileInfo(target).isAbsolute())
        return QUrl::fromLocalFile(target);
    return QUrl::fromUserInput(target);
}

// The desktop's opener says by its exit code whether a handler took the target; one
// still running when the wait ends has handed it to a program that is now showing it.
bool openWithDesktopOpener(const QString& opener, const QUrl& url)
{
    const QString argument = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    const ProcessLauncher::Outcome outcome = ProcessLauncher::runAndWait(
        opener, {argument}, openerAnswerMilliseconds, ProcessLauncher::AtBound::LeaveRunning);
    return outcome.started && (outcome.timedOut || outcome.exitCode == 0);
}

} // namespace

bool DesktopOpener::openTarget(const QString& target)
{
    if (installedHandler())
        return installedHandler()(Request{{}, {}, target});
    const QUrl url = urlOf(target);
    if (!url.isValid() || url.isEmpty())
        return false;
    // Qt's own opening starts the same opener but cannot tell whether it found a handler.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        return openWithDesktopOpener(opener, url);
    return QDesktopServices::openUrl(url);
}

bool DesktopOpener::startProgram(const QString& program, const QStringList& arguments)
{
    if (installedHandler())
        return installedHandler()(Request{program, arguments, {}});
    return ProcessLauncher::startDetached(program, arguments);
}

void DesktopOpener::setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}

} // namespace talvo::platform
