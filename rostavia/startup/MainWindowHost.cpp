/*
 * Holds the installed host in a function-local static; installing destroys any earlier host, and
 * the getter lends a pointer without ownership.
 */
#include "rostavia/startup/MainWindowHost.h"

namespace talvo::rostavia {
namespace {

std::unique_ptr<MainWindowHost>& installedHost()
{
    static std::unique_ptr<MainWindowHost> host;
    return host;
}

} // namespace

void setMainWindowHost(std::unique_ptr<MainWindowHost> host)
{
    installedHost() = std::move(host);
}

MainWindowHost* mainWindowHost()
{
    return installedHost().get();
}

} // namespace talvo::rostavia
