#include "platform/DesktopOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace talvo::platform {
namespace {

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

} // namespace

bool DesktopOpener::openTarget(const QString& target)
{
    if (installedHandler())
        return installedHandler()(Request{{}, {}, target});
    return QDesktopServices::openUrl(urlOf(target));
}

bool DesktopOpener::startProgram(const QString& program, const QStringList& arguments)
{
    if (installedHandler())
        return installedHandler()(Request{program, arguments, {}});
    return QProcess::startDetached(program, arguments);
}

void DesktopOpener::setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}

} // namespace talvo::platform
