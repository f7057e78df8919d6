/*
 * On each showing, a move run gets the move caption and the destination texts as the page's
 * welcome and body, and the window is told to redraw; every run then asks for the focus on Next.
 */
#include "objectcontrol/wizard/TransitionPage.h"

#include "common/localize/Localize.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

constexpr int moveCaption = 1083;
constexpr int destinationDecisions = 1163;
constexpr int destinationQuestions = 1213;

} // namespace

TransitionPage::TransitionPage(WizardRun& run) : WizardPage(run, QStringLiteral("frmTransition")) {}

void TransitionPage::onActivate()
{
    // A delete run leaves the caption and both texts as they were.
    if (run().isMove()) {
        setCaption(myLoadString(moveCaption));
        m_welcome = myLoadString(destinationDecisions);
        m_body = myLoadString(destinationQuestions);
        emit changed();
    }
    emit nextFocusRequested();
}

} // namespace talvo::objectcontrol
