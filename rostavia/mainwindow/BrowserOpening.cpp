/*
 * Opens a target; when that fails, it shows a message box and then raises a failure naming the
 * target.
 */
#include "rostavia/mainwindow/BrowserOpening.h"

#include "common/localize/Localize.h"
#include "common/module/Module.h"
#include "common/util/Utilities.h"
#include "common/error/ErrorHandler.h"
#include "platform/MessageBoxService.h"

namespace talvo::rostavia {
namespace {

constexpr int nothingCouldOpen = 1320;

} // namespace

void openInBrowser(const QString& target, bool useBrowser)
{
    if (LaunchInternetExplorer(target, useBrowser))
        return;
    platform::MessageBoxRequest request;
    request.text = myLoadString(nothingCouldOpen) + target;
    request.title = Module::name();
    request.icon = platform::MessageIcon::Exclamation;
    platform::MessageBoxService::ask(request);
    // Raised after the box has been shown, so the user sees the message before the enclosing
    // routine handles the failure.
    raiseFailure(unspecifiedFailureNumber, QStringLiteral("No browser or desktop handler could open ") + target);
}

} // namespace talvo::rostavia
