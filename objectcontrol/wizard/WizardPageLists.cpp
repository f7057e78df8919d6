#include "objectcontrol/wizard/WizardPageLists.h"

#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

void addSourceDecisions(WizardRun& run, const SourceDecisionPages& pages)
{
    PageList& list = run.pages();
    for (const auto& page :
         {pages.callerInput, pages.afterMessage, pages.greetings, pages.subscriberExit, pages.directoryHandler})
        list.addState(page, WizardSide::Source);
    if (run.firstObject().value(WizardKeys::ObjectIdType) == MarroTVC::objecttypeSubscriber)
        list.addState(pages.ownersRecipients, WizardSide::Source);
}

} // namespace

void buildMovePageList(WizardRun& run, const MoveWizardPages& pages)
{
    PageList& list = run.pages();
    list.addState(pages.welcome, WizardSide::Source);
    list.addState(pages.destination, WizardSide::Source);
    addSourceDecisions(run, pages.decisions);
    list.addState(pages.transition, WizardSide::Source, StateMark::Boundary);
    const SourceDecisionPages& decisions = pages.decisions;
    for (const auto& page : {decisions.callerInput, decisions.afterMessage, decisions.greetings,
                             decisions.subscriberExit, pages.classOfService, pages.schedules, pages.progress,
                             pages.finished})
        list.addState(page, WizardSide::Destination);
}

void buildDeletePageList(WizardRun& run, const DeleteWizardPages& pages)
{
    PageList& list = run.pages();
    list.addState(pages.welcome, WizardSide::Source);
    addSourceDecisions(run, pages.decisions);
    list.addState(pages.progress, WizardSide::Destination);
    list.addState(pages.finished, WizardSide::Destination, StateMark::Boundary);
}

} // namespace talvo::objectcontrol
