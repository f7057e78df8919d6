/*
 * Builds the page lists of the move and delete wizards. The setup functions make each page
 * together with its window factory, collect the pages in a MoveWizardPages or DeleteWizardPages,
 * and pass them to a build function that enters them into the run's PageList in order, each tagged
 * with the side it decides for. The decision pages come from an installed maker when one is set,
 * and otherwise from the action-decision and owners pages. The run's first object must already be
 * read, because the owners page is listed only when that object's type is subscriber.
 */
#include "objectcontrol/wizard/WizardPageLists.h"

#include "objectcontrol/pages/ActionDecisionWindow.h"
#include "objectcontrol/pages/ObjectChoicePages.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "objectcontrol/wizard/frmFinished.h"
#include "objectcontrol/wizard/frmSelectDestination.h"
#include "objectcontrol/wizard/frmTVCProgress.h"
#include "objectcontrol/wizard/frmTransition.h"
#include "objectcontrol/wizard/frmWelcome.h"

namespace talvo::objectcontrol {
namespace {

// The five decision pages are always entered. The owners page follows only when the first object's
// type is subscriber, so in a run over several objects only the first object settles this.
void addSourceDecisions(WizardRun& run, const SourceDecisionPages& pages)
{
    PageList& list = run.pages();
    for (const auto& page :
         {pages.callerInput, pages.afterMessage, pages.greetings, pages.subscriberExit, pages.directoryHandler})
        list.addState(page, WizardSide::Source);
    if (run.firstObject().value(WizardKeys::ObjectIdType) == MarroTVC::objecttypeSubscriber)
        list.addState(pages.ownersRecipients, WizardSide::Source);
}

// The function-local static exists from its first use and stays empty until setDecisionPagesMaker
// installs a maker.
std::optional<DecisionPagesMaker>& installedMaker()
{
    static std::optional<DecisionPagesMaker> maker;
    return maker;
}

// An installed maker supplies all six pages at once. Pages are made before any list is built, so
// the owners page is made even when it will not be listed.
SourceDecisionPages makeSourceDecisionPages(WizardRun& run)
{
    if (installedMaker())
        return (*installedMaker())(run);
    return {makeActionDecisionPage(run, DecisionTopic::CallerInput),
            makeActionDecisionPage(run, DecisionTopic::AfterMessage),
            makeActionDecisionPage(run, DecisionTopic::AfterGreeting),
            makeActionDecisionPage(run, DecisionTopic::SubscriberExit),
            makeActionDecisionPage(run, DecisionTopic::DirectoryHandler),
            makeOwnersRecipientsPage(run)};
}

} // namespace

// Nullopt clears the maker, so runs set up afterwards get the built-in pages again.
void setDecisionPagesMaker(std::optional<DecisionPagesMaker> maker)
{
    installedMaker() = std::move(maker);
}

void buildMovePageList(WizardRun& run, const MoveWizardPages& pages)
{
    PageList& list = run.pages();
    list.addState(pages.welcome, WizardSide::Source);
    list.addState(pages.destination, WizardSide::Source);
    addSourceDecisions(run, pages.decisions);
    // The transition page is the last source-side state and carries the Boundary mark between the
    // two sides.
    list.addState(pages.transition, WizardSide::Source, StateMark::Boundary);
    const SourceDecisionPages& decisions = pages.decisions;
    // The first four decision pages are the same shared objects already listed on the source side.
    // The side of the state being shown decides which key storeDecision files under. The
    // directory-handler and owners pages are not repeated.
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

void setupMoveStates(WizardRun& run, std::shared_ptr<WizardEngine> engine)
{
    MoveWizardPages pages;
    pages.welcome = makePage<frmWelcome>(run);
    pages.destination = makePage<frmSelectDestination>(run);
    pages.decisions = makeSourceDecisionPages(run);
    pages.transition = makePage<frmTransition>(run);
    pages.classOfService = makeClassOfServicePage(run);
    pages.schedules = makeSchedulePage(run);
    // The progress page is the only page given the engine, which is moved into it.
    pages.progress = makePage<frmTVCProgress>(run, std::move(engine));
    pages.finished = makePage<frmFinished>(run);
    buildMovePageList(run, pages);
}

// Same as the move setup, but without the destination, transition, class-of-service and schedule
// pages.
void setupDeleteStates(WizardRun& run, std::shared_ptr<WizardEngine> engine)
{
    DeleteWizardPages pages;
    pages.welcome = makePage<frmWelcome>(run);
    pages.decisions = makeSourceDecisionPages(run);
    pages.progress = makePage<frmTVCProgress>(run, std::move(engine));
    pages.finished = makePage<frmFinished>(run);
    buildDeletePageList(run, pages);
}

} // namespace talvo::objectcontrol
