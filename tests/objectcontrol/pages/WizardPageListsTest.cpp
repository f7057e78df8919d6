/*
 * Drives the delete and move wizards' page lists from the welcome page to the progress page with
 * no windows, and checks which decisions end up in the run's context under which keys. Each test
 * fills a WizardRun as a start routine would, lets setupDeleteStates or setupMoveStates build the
 * list, then walks it with Visit values whose actions choose entries and queue answers for the
 * fixture's scripted picker before pressing Select. Expected decisions are built with the same
 * decisionText helper, so the comparison is between texts. After the walk, finish presses Next on
 * the progress page and again on the finished page, and checks that the engine double ran once.
 */
#include "objectcontrol/pages/ActionDecisionPage.h"
#include "objectcontrol/pages/OwnersRecipientsPage.h"
#include "objectcontrol/wizard/DestinationPage.h"
#include "objectcontrol/wizard/ProgressPage.h"
#include "objectcontrol/wizard/WelcomePage.h"
#include "objectcontrol/wizard/WizardPageLists.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "tests/objectcontrol/pages/DecisionPageRun.h"
#include "tests/objectcontrol/pages/PagesFixture.h"
#include "tests/objectcontrol/wizard/TestWizards.h"

#include <functional>
#include <map>
#include <string>

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using K = WizardKeys;
using Role = OwnersRecipientsPage::Role;

// One state of a walk through a page list: the form it shows and what the administrator
// does there before pressing Next.
struct Visit {
    // walk compares this with currentPage().formName(), so it must match the page's form name
    // exactly.
    const char* formName;
    // The default does nothing, so a state such as the transition or progress page can be listed
    // by name alone, as {"frmTransition"}.
    std::function<void(WizardPage&)> act = [](WizardPage&) {};
};

// The decisions filed, by key, each as "action type conversation | name | id".
using Decisions = std::map<std::string, std::string>;

// A decision that sends callers to a conversation of the server.
std::string sendTo(const char* conversation)
{
    // With no target, the name and id stay empty and the object type is null; only the
    // conversation, such as "GreetingsAdministrator", says where the caller goes.
    return decisionText(decisionOf(actionSendCallerTo, {}, objecttypeNull, {}, QLatin1String(conversation)));
}

// A decision that sends callers to the picked object: a subscriber's primary call
// handler, any other object itself.
std::string sendTo(const PickedObject& target, qint32 objectType, const char* conversation)
{
    // A picked subscriber that carries a primary call handler id yields that handler's id, which
    // is why the tests pair it with objecttypeCallHandler; an object with an empty handler id,
    // such as the interview handler, keeps its own id.
    const QString& id = target.primaryCallHandlerId.isEmpty() ? target.objectId : target.primaryCallHandlerId;
    return decisionText(
        decisionOf(actionSendCallerTo, target.displayName, objectType, id, QLatin1String(conversation)));
}

// The owner's or recipient's role handed to the picked object.
std::string handedTo(const PickedObject& target, qint32 objectType)
{
    // A hand-over keeps the object's own id, not its primary handler's, and carries no action and
    // no conversation.
    return decisionText(decisionOf(actionNoAction, target.displayName, objectType, target.objectId));
}

// The field order here is id, display name, call handler id, conversation; the conversation
// defaults to none.
PickedObject picked(const QString& objectId, const QString& name, const QString& callHandlerId = {},
                    std::optional<PickedConversation> conversation = std::nullopt)
{
    return {objectId, name, callHandlerId, conversation};
}

// Both wizards' page lists of a subscriber, with this build's pages, driven without
// windows from the welcome page to the progress page; the object picker is scripted.
class WizardPageListsTest : public PagesFixture {
protected:
    // The run as a start routine leaves it for asmith of TALVO1.
    void fillRun(WizardRun& run) const
    {
        // The picker requests are later compared with this connection, so the run must hold it
        // before any page searches.
        run.sourceConnection = source;
        WizardContext& context = run.context;
        context.set(K::SourceSystem, talvo1);
        // This is the id that every search in the delete test must list as excluded.
        context.set(K::ObjectId, alice);
        context.set(K::ObjectIdType, objecttypeSubscriber);
        context.set(K::ObjectName, QStringLiteral("Alice Smith"));
        context.set(K::DialingDomainName, QStringLiteral("East"));
        context.set(K::SubscriberType, 1);
        context.set(K::SubscriberHomeServer, QStringLiteral("MAIL01"));
    }

    // Checks that each state shows the visit's form, acts and presses Next; stops on
    // the last visit's page without pressing Next.
    static void walk(WizardRun& run, const QList<Visit>& visits)
    {
        // start puts the list on state 0, so visit i is checked against currentState() == i.
        PageList& pages = run.pages();
        pages.start();
        for (qsizetype state = 0; state < visits.size(); ++state) {
            const Visit& visit = visits.at(state);
            // Names the form in any failure inside this visit, including failures raised by act.
            SCOPED_TRACE(visit.formName);
            // A failed ASSERT here returns from walk only; the calling test goes on to its own
            // checks, which then fail too.
            ASSERT_EQ(pages.currentState(), state);
            ASSERT_EQ(pages.currentPage().formName(), QLatin1String(visit.formName));
            visit.act(pages.currentPage());
            // The last visit is not advanced, so the run stays on its page; finish relies on that
            // page being the progress page.
            if (state + 1 < visits.size())
                pages.currentPage().next();
        }
    }

    static Visit welcome()
    {
        // The dynamic_cast to a reference throws std::bad_cast if the state's page is not a
        // WelcomePage.
        return {"frmWelcome", [](WizardPage& page) { dynamic_cast<WelcomePage&>(page).runPreChecks(); }};
    }

    static Visit destinationServer(const QString& server)
    {
        // server is captured by value because the Visit is used after this function returns.
        return {"frmSelectDestination", [server](WizardPage& page) {
                    auto& destinations = dynamic_cast<DestinationPage&>(page);
                    // select is called for every entry whose server matches, in order; when no
                    // entry matches, nothing is selected and the page keeps its own choice.
                    for (int entry = 0; entry < destinations.entries().size(); ++entry)
                        if (destinations.entries().at(entry).server == server)
                            destinations.select(entry);
                }};
    }

    // The entry of that text; with an object, the picker answers the Select button with it.
    Visit decide(const char* formName, const QString& entry, std::optional<PickedObject> target = std::nullopt)
    {
        // Captures this to reach the fixture's picker, so the Visit must not outlive the fixture;
        // the entry and target are copied.
        return {formName, [this, entry, target](WizardPage& page) {
                    auto& decision = dynamic_cast<ActionDecisionPage&>(page);
                    // indexOf gives -1 when no entry has that text; the ASSERT then ends the
                    // visit, printing the text, before chooseEntry can see -1.
                    const auto index = static_cast<int>(decision.actionTexts().indexOf(entry));
                    ASSERT_GE(index, 0) << entry.toStdString();
                    decision.chooseEntry(index);
                    // The answer must be queued before selectObject, because the picker takes the
                    // next answer at the moment it is asked; with no target, no pick is requested.
                    if (target) {
                        picker.answers.append(target);
                        decision.selectObject();
                    }
                }};
    }

    // The owner a subscriber, the recipient a public distribution list.
    Visit handOver(const PickedObject& owner, const PickedObject& recipient)
    {
        // Both answers are queued first: the owner's pick takes the first and the recipient's the
        // second. The recipient's type is set before its pick, which the expected
        // objecttypePublicDistributionList decision depends on.
        return {"frmOwnersRecipients", [this, owner, recipient](WizardPage& page) {
                    auto& owners = dynamic_cast<OwnersRecipientsPage&>(page);
                    picker.answers += {owner, recipient};
                    owners.selectObject(Role::Owner);
                    owners.chooseType(Role::Recipient, objecttypePublicDistributionList);
                    owners.selectObject(Role::Recipient);
                }};
    }

    // Every decision filed, by key.
    static Decisions decisionsOf(const WizardRun& run)
    {
        // Every topic is tried on both sides; K::decision gives null for a pair with no key, and
        // keys the context does not hold are skipped, so only filed decisions appear, named like
        // "SourceSystem_CallerInput".
        Decisions decisions;
        for (const DecisionTopic topic :
             {DecisionTopic::CallerInput, DecisionTopic::AfterMessage, DecisionTopic::AfterGreeting,
              DecisionTopic::SubscriberExit, DecisionTopic::DirectoryHandler, DecisionTopic::Owner,
              DecisionTopic::Recipient, DecisionTopic::ClassOfService, DecisionTopic::Schedule})
            for (const WizardSide side : {WizardSide::Source, WizardSide::Destination})
                if (const ContextKey<classTVC>* key = K::decision(topic, side); key && run.context.holds(*key))
                    decisions[key->name().toStdString()] = decisionText(run.context.value(*key));
        return decisions;
    }

    // The progress page runs the engine on Next, the finished page ends the run.
    void finish(WizardRun& run) const
    {
        // Next must be pressed on the progress page, so finish stops here if another page is
        // current.
        ASSERT_NE(qobject_cast<ProgressPage*>(&run.pages().currentPage()), nullptr);
        // The first Next runs the engine and reaches the finished page; the second ends the run.
        run.pages().currentPage().next();
        run.pages().currentPage().next();
        EXPECT_TRUE(run.pages().hasEnded());
        EXPECT_FALSE(run.cancelled);
        // One run for the whole walk shows that no earlier page started the engine.
        EXPECT_EQ(engine->singleRuns, 1);
    }

    // The same double is handed to the setup functions and read back by finish.
    std::shared_ptr<EngineDouble> engine = std::make_shared<EngineDouble>();
    const QString alice = idOf(talvo1, ObjectKind::Subscriber, "asmith");
    // A subscriber with a primary call handler id and the transfer conversation; its expected
    // decision targets the handler with "PHTransfer".
    const PickedObject bob =
        picked(idOf(talvo1, ObjectKind::Subscriber, "bjones"), "Bob Jones",
               idOf(talvo1, ObjectKind::PrimaryCallHandler, "bjones"), PickedConversation::Transfer);
    // No call handler id and no conversation, as a hand-over target needs neither.
    const PickedObject salesTeam = picked(idOf(talvo1, ObjectKind::PublicList, "salesteam"), "Sales Team");
    const PickedObject survey = picked(idOf(talvo1, ObjectKind::InterviewHandler, "surveyih"), "Customer Survey");
};

// The delete list has decision pages on the source side only, so every expected key starts with
// SourceSystem_.
TEST_F(WizardPageListsTest, ADeleteFilesEveryDecisionOfItsPagesUnderTheSourceKeys)
{
    WizardRun run(actionDelete, false);
    fillRun(run);
    setupDeleteStates(run, engine);

    walk(run, {welcome(),
               decide("frmCallerInput", sendToSubscriber, bob),
               decide("frmAfterMessage", greetingsAdministrator),
               decide("frmGreetings", sendToInterviewHandler, survey),
               decide("frmSubscriber", signIn),
               decide("frmDirectoryHandler", hangUp),
               handOver(bob, salesTeam),
               {"frmTVCProgress"}});

    // The delete list has no transition page, and the boundary equals the number of states walked
    // here.
    EXPECT_EQ(run.pages().boundaryState(), 8);
    // The page list has no COS or schedule page, so those keys are absent. The interview handler
    // is picked without a conversation, yet its decision carries "CHInterview".
    const Decisions expected = {
        {"SourceSystem_CallerInput", sendTo(bob, objecttypeCallHandler, "PHTransfer")},
        {"SourceSystem_AfterMessage", sendTo("GreetingsAdministrator")},
        {"SourceSystem_AfterGreeting", sendTo(survey, objecttypeInterviewHandler, "CHInterview")},
        {"SourceSystem_SubscriberExit", sendTo("SubSignIn")},
        {"SourceSystem_DirectoryHandler", decisionText(decisionOf(actionHangup))},
        {"SourceSystem_Owner", handedTo(bob, objecttypeSubscriber)},
        {"SourceSystem_Recipient", handedTo(salesTeam, objecttypePublicDistributionList)},
    };
    // std::map compares in key order, so a missing, extra or differing decision shows in the
    // failure.
    EXPECT_EQ(decisionsOf(run), expected);

    // Every search ran on the source and left out the deleted subscriber; the decision
    // pages offered the conversation, the owners page did not.
    QList<bool> conversationsOffered;
    // Four requests: the caller input and greetings picks, then the owner and recipient picks.
    for (const PickRequest& request : picker.requests) {
        EXPECT_TRUE(request.server == source);
        EXPECT_EQ(request.excludedIds, QStringList{alice});
        conversationsOffered.append(request.offerConversation);
    }
    // The order follows the picks: two decision-page selects, which offer a conversation, then the
    // owner and the recipient, which do not.
    EXPECT_EQ(conversationsOffered, QList<bool>({true, true, false, false}));
    finish(run);
}

TEST_F(WizardPageListsTest, AMoveFilesTheSourceDecisionsBeforeTheTransitionAndTheDestinationsAfterIt)
{
    WizardRun run(actionmove, false);
    fillRun(run);
    setupMoveStates(run, engine);
    // An object on the destination server with the greeting conversation, expected as
    // "PHGreeting".
    const PickedObject helpDesk =
        picked(idOf(talvo2, ObjectKind::CallHandler, "helpdeskch"), "Help Desk", {}, PickedConversation::Greeting);

    // The source side covers five decision pages and the owners page before the transition; the
    // destination side has four decision pages without a directory handler, then the COS and
    // schedule pages, which are left as they come up.
    walk(run, {welcome(),
               destinationServer(talvo2),
               decide("frmCallerInput", takeMessage),
               decide("frmAfterMessage", sendToSubscriber, bob),
               decide("frmGreetings", hangUp),
               decide("frmSubscriber", greetingsAdministrator),
               decide("frmDirectoryHandler", signIn),
               handOver(bob, salesTeam),
               {"frmTransition"},
               decide("frmCallerInput", skipGreeting),
               decide("frmAfterMessage", sendToCallHandler, helpDesk),
               decide("frmGreetings", takeMessage),
               decide("frmSubscriber", hangUp),
               {"frmCOS"},
               {"frmSchedules"},
               {"frmTVCProgress"}});

    // Here 8 is the index of frmTransition in the walk.
    EXPECT_EQ(run.pages().boundaryState(), 8);
    // The COS and schedule decisions were filed without any action on those pages, so these values
    // are what the pages offer from TALVO2's data.
    const Decisions expected = {
        {"SourceSystem_CallerInput", decisionText(decisionOf(actionTakeMessage))},
        {"SourceSystem_AfterMessage", sendTo(bob, objecttypeCallHandler, "PHTransfer")},
        {"SourceSystem_AfterGreeting", decisionText(decisionOf(actionHangup))},
        {"SourceSystem_SubscriberExit", sendTo("GreetingsAdministrator")},
        {"SourceSystem_DirectoryHandler", sendTo("SubSignIn")},
        {"SourceSystem_Owner", handedTo(bob, objecttypeSubscriber)},
        {"SourceSystem_Recipient", handedTo(salesTeam, objecttypePublicDistributionList)},
        {"DestinationSystem_CallerInput", decisionText(decisionOf(actionSkipGreeting))},
        {"DestinationSystem_AfterMessage", sendTo(helpDesk, objecttypeCallHandler, "PHGreeting")},
        {"DestinationSystem_AfterGreeting", decisionText(decisionOf(actionTakeMessage))},
        {"DestinationSystem_SubscriberExit", decisionText(decisionOf(actionHangup))},
        {"DestinationSystem_COS",
         decisionText(decisionOf(actionUseExistingCOS, "Default Subscriber Night Shift", objecttypeCOS,
                                 idOf(talvo2, ObjectKind::ClassOfService, "nightshift")))},
        {"DestinationSystem_Schedule",
         decisionText(decisionOf(actionUseExistingSchedule, "All Hours", objecttypeSchedule,
                                 idOf(talvo2, ObjectKind::Schedule, "All Hours")))},
    };
    EXPECT_EQ(decisionsOf(run), expected);

    // The source side searched the source, the destination side the destination.
    ASSERT_EQ(picker.requests.size(), 4);
    // The first request comes from the source side's after-message pick and the last from the
    // destination side's.
    EXPECT_TRUE(picker.requests.first().server == source);
    EXPECT_TRUE(picker.requests.last().server == run.destinationConnection);
    // The destination page filed the server it selected under DestinationSystem.
    EXPECT_EQ(run.context.value(K::DestinationSystem), talvo2);
    finish(run);
}

} // namespace
} // namespace talvo::objectcontrol::test
