/*
 * Shows the warning about routing rules that still point at a deleted object. Normally it opens a
 * modal dialog; a test can install a presenter that replaces the dialog entirely.
 */
#include "objectcontrol/wizard/RoutingRuleWarning.h"

#include "common/localize/Localize.h"
#include "objectcontrol/interface/ControlUtilities.h"
#include "objectcontrol/wizard/ActionTexts.h"
#include "objectcontrol/wizard/dlgWarning.h"

namespace talvo::objectcontrol {
namespace {

constexpr int routingRulesWarning = 1148;

using Presenter = std::function<void(const RoutingRuleWarning&)>;

std::optional<Presenter>& installedPresenter()
{
    // A function-local static, so the presenter is shared by every call and set up on first use.
    static std::optional<Presenter> presenter;
    return presenter;
}

} // namespace

QString RoutingRuleWarning::warningText()
{
    return myLoadString(routingRulesWarning);
}

QString RoutingRuleWarning::rulesText() const
{
    return ruleNames.join(QStringLiteral(", "));
}

void RoutingRuleWarning::openRoutingRules() const
{
    LaunchInternetExplorer(routingRulesAddress(sourceServer));
}

void showRoutingRuleWarning(const RoutingRuleWarning& warning)
{
    // An installed presenter receives the warning instead of the dialog, which is then never
    // created.
    if (installedPresenter()) {
        (*installedPresenter())(warning);
        return;
    }
    dlgWarning dialog(warning);
    dialog.exec();
}

void setRoutingRuleWarningPresenter(std::optional<Presenter> presenter)
{
    // Passing nullopt clears the presenter, and the dialog is shown again.
    installedPresenter() = std::move(presenter);
}

} // namespace talvo::objectcontrol
