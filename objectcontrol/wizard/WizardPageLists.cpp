#include "objectcontrol/wizard/WizardPageLists.h"

#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

bool objectIsSubscriber(const WizardRun& run)
{
    return run.firstObject().value(WizardKeys::ObjectIdType) == MarroTVC::objecttypeSubscriber;
}

} // namespace

void buildMovePageList(WizardRun& run, const MoveWizardPages& pages)
{
    PageList& list = run.pages();
    for (const auto& page : {pages.welcome, pages.destination, pages.callerInput, pages.afterMessage, pages.greetings,
                             pages.subscriberExit, pages.directoryHandler})
        list.addState(page, WizardSide::Source);
    if (objectIsSubscriber(run))
        list.addState(pages.ownersRecipients, WizardSide::Source);
    list.addState(pages.transition, WizardSide::Source, StateMark::Boundary);
    for (const auto& page : {pages.callerInput, pages.afterMessage, pages.greetings, pages.subscriberExit,
                             pages.classOfService, pages.schedules, pages.progress, pages.finished})
        list.addState(page, WizardSide::Destination);
}

void buildDeletePageList(WizardRun& run, const DeleteWizardPages& pages)
{
    PageList& list = run.pages();
    for (const auto& page : {pages.welcome, pages.callerInput, pages.afterMessage, pages.greetings,
                             pages.subscriberExit, pages.directoryHandler})
        list.addState(page, WizardSide::Source);
    if (objectIsSubscriber(run))
        list.addState(pages.ownersRecipients, WizardSide::Source);
    list.addState(pages.progress, WizardSide::Destination);
    list.addState(pages.finished, WizardSide::Destination, StateMark::Boundary);
}

} // namespace talvo::objectcontrol
