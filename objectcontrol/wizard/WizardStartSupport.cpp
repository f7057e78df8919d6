#include "objectcontrol/wizard/WizardStartSupport.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/module/Module.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "platform/MessageBoxService.h"

namespace talvo::objectcontrol {

namespace {
constexpr int errorConnectingTo = 1058;
}

void tellStartFailure(const QString& text, const QString& routineTag)
{
    oLog().log(text, LogLevel::Error, routineTag);
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = Module::name();
    request.icon = platform::MessageIcon::Exclamation;
    platform::MessageBoxService::ask(request);
}

bool openSourceServer(WizardRun& run, const QString& server, int nothingDoneText, const QString& routineTag)
{
    if (openTalvoDB(run.sourceConnection, server))
        return true;
    tellStartFailure(myLoadString(errorConnectingTo) + server + myLoadString(nothingDoneText), routineTag);
    return false;
}

} // namespace talvo::objectcontrol
