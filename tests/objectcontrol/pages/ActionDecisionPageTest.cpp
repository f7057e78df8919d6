/*
 * Checks the action-decision page of the object wizards through DecisionPageRun, once for each
 * page configuration in pageCases and then in fixed detail cases. Each test drives the page as an
 * administrator would, with next, back, choose and selectObject. The fixture's ScriptedPicker
 * answers every object search and records each request. Decisions are compared as decisionText
 * strings against entryRules, so the table and the page must agree on action, object type,
 * conversation, name and id. What a side has filed is read back from the run's context through
 * filed.
 */
#include "common/localize/Localize.h"
#include "tests/objectcontrol/pages/DecisionPageRun.h"
#include "tests/objectcontrol/wizard/WizardFixture.h"

#include <QMap>

namespace talvo::objectcontrol::test {
namespace {

using MarroTVC::actionDelete;
using MarroTVC::actionmove;
using K = WizardKeys;

// Gives "(none)" when nothing was filed under the key, so an unfiled side can be told apart from a
// decision whose fields are empty; the destination side of a move, for example, stays unfiled
// until its own Next.
std::string filed(const WizardRun& run, const ContextKey<classTVC>& key)
{
    return run.context.holds(key) ? decisionText(run.context.value(key)) : std::string("(none)");
}

// What choosing each entry gives, and what a pick for it is searched as and adds.
struct EntryRule {
    // The decision once chosen, before any pick: action, type and conversation.
    std::string chosen;
    // 0 for an entry without an object.
    MarroTVC::enumObjectType searchType;
    // After a greeting pick of "Target" (id "{OBJ}", call handler "{PCH}").
    std::string picked;
    QString conversationLabel;
};

// Keyed by the entry text the page shows. Each chosen string has an empty conversation, name and
// id, e.g. "2 6 AD |  | " is action 2, object type 6 and conversation AD, before any pick fills
// the name and id.
const QMap<QString, EntryRule>& entryRules()
{
    static const QMap<QString, EntryRule> rules = {
        {ignoreKey, {"0 0  |  | ", MarroTVC::objecttypeNull, {}, {}}},
        {skipGreeting, {"5 0  |  | ", MarroTVC::objecttypeNull, {}, {}}},
        {takeMessage, {"4 0  |  | ", MarroTVC::objecttypeNull, {}, {}}},
        {sendToCallHandler,
         {"2 3  |  | ", MarroTVC::objecttypeCallHandler, "2 3 PHGreeting | Target | {OBJ}", "Send to greeting for"}},
        {sendToDirectoryHandler,
         {"2 6 AD |  | ", MarroTVC::objecttypeDirectoryHandler, "2 6 AD | Target | {OBJ}", {}}},
        {greetingsAdministrator, {"2 0 GreetingsAdministrator |  | ", MarroTVC::objecttypeNull, {}, {}}},
        {hangUp, {"1 0  |  | ", MarroTVC::objecttypeNull, {}, {}}},
        {sendToInterviewHandler,
         {"2 5 CHInterview |  | ", MarroTVC::objecttypeInterviewHandler, "2 5 CHInterview | Target | {OBJ}", {}}},
        {signIn, {"2 0 SubSignIn |  | ", MarroTVC::objecttypeNull, {}, {}}},
        // The subscriber's primary call handler is what callers are sent to.
        {sendToSubscriber,
         {"2 3  |  | ", MarroTVC::objecttypeSubscriber, "2 3 PHGreeting | Target | {PCH}", "Send to greeting for"}},
    };
    return rules;
}

// The seven entries every page offers. CallerInput and AfterGreeting put their own entries in
// front, so on AfterGreeting the default index 4 lands on Hang up, which is index 3 here.
const QStringList routingEntries = {sendToCallHandler,      sendToDirectoryHandler, greetingsAdministrator, hangUp,
                                    sendToInterviewHandler, signIn,                 sendToSubscriber};

// One page's configuration as the administrator sees it.
struct PageCase {
    DecisionTopic topic;
    const char* formName;
    QStringList entries;
    // Index into entries of the entry a fresh page selects; the chosen string entryRules gives for
    // that entry is what the page files when left untouched.
    int defaultIndex;
    const ContextKey<classTVC>* sourceKey;
    // None for a page without a destination side.
    const ContextKey<classTVC>* destinationKey;
    // The part before the server name; the page appends the side's server and a closing
    // parenthesis.
    QString title;
    // Resource ids passed to myLoadString: a delete shows deleteGuidance on both visits, a move
    // shows the source id first and the destination id on its second visit; a page without a
    // destination side has 0 for the last.
    int deleteGuidance;
    int moveSourceGuidance;
    int moveDestinationGuidance;
};

// Lets GoogleTest print a parameter as its form name instead of a byte dump of the struct.
void PrintTo(const PageCase& pageCase, std::ostream* out)
{
    *out << pageCase.formName;
}

const PageCase pageCases[] = {
    {DecisionTopic::CallerInput, "frmCallerInput", QStringList{ignoreKey, skipGreeting, takeMessage} + routingEntries,
     0, &K::SourceSystem_CallerInput, &K::DestinationSystem_CallerInput,
     QStringLiteral("New destinations for caller input keys.  ("), 1072, 1192, 1193},
    {DecisionTopic::AfterMessage, "frmAfterMessage", routingEntries, 3, &K::SourceSystem_AfterMessage,
     &K::DestinationSystem_AfterMessage, QStringLiteral("Select new After Message/Interview action.  ("), 1066, 1190,
     1191},
    {DecisionTopic::AfterGreeting, "frmGreetings", QStringList{takeMessage} + routingEntries, 4,
     &K::SourceSystem_AfterGreeting, &K::DestinationSystem_AfterGreeting,
     QStringLiteral("Select new After Greeting action.  ("), 1065, 1197, 1198},
    {DecisionTopic::SubscriberExit, "frmSubscriber", routingEntries, 3, &K::SourceSystem_SubscriberExit,
     &K::DestinationSystem_SubscriberExit, QStringLiteral("Subscriber conversation exit action  ("), 1069, 1195,
     1196},
    {DecisionTopic::DirectoryHandler, "frmDirectoryHandler", routingEntries, 3, &K::SourceSystem_DirectoryHandler,
     nullptr, QStringLiteral("Directory Handler exit action  ("), 1068, 1194, 0},
};

class ActionDecisionPageTest : public WizardFixture, public ::testing::WithParamInterface<PageCase> {
protected:
    const PageCase& pageCase = GetParam();
    // Each test queues answers in picker.answers before a selectObject and reads what the page
    // asked for from picker.requests.
    ScriptedPicker picker;
};

TEST_P(ActionDecisionPageTest, OffersItsEntriesAndFilesTheDefaultUnderTheKeyOfEachSide)
{
    // The run starts on frmWelcome; this first next reaches the page's source side at state 1.
    DecisionPageRun wizard(actionmove, pageCase.topic);
    wizard.next();

    ActionDecisionPage& page = *wizard.page;
    EXPECT_EQ(page.formName(), QLatin1String(pageCase.formName));
    EXPECT_EQ(page.actionTexts(), pageCase.entries);
    EXPECT_EQ(page.chosenEntry(), pageCase.defaultIndex);
    // The expected default is looked up by the text at the default index, e.g. Hang up gives "1 0
    // |  | ".
    const std::string defaultDecision = entryRules().value(pageCase.entries.at(pageCase.defaultIndex)).chosen;
    EXPECT_EQ(decisionText(page.decision()), defaultDecision);
    EXPECT_FALSE(page.objectEntryChosen());
    EXPECT_TRUE(wizard.nextEnabled());

    // These two steps pass frmTransition at state 2 and reach the page again as the destination
    // side at state 3.
    wizard.next();
    wizard.next();
    ASSERT_EQ(wizard.state(), 3);
    // The destination side opens on the default as well; choosing Sign In there shows that each
    // side files its own choice under its own key.
    if (pageCase.destinationKey != nullptr) {
        EXPECT_EQ(page.chosenEntry(), pageCase.defaultIndex);
        wizard.choose(signIn);
    }
    wizard.next();

    EXPECT_EQ(filed(wizard.run, *pageCase.sourceKey), defaultDecision);
    // The directory-handler page files nothing on its destination side, so the context holds only
    // the run's setup keys and the source decision.
    if (pageCase.destinationKey != nullptr)
        EXPECT_EQ(filed(wizard.run, *pageCase.destinationKey), entryRules().value(signIn).chosen);
    else
        EXPECT_EQ(wizard.run.context.items().keys(), QStringList({"SourceSystem", "ObjectId", "DestinationSystem",
                                                                   "SourceSystem_DirectoryHandler"}));
}

TEST_P(ActionDecisionPageTest, ShowsTheTextsOfTheWizardAndTheSide)
{
    DecisionPageRun move(actionmove, pageCase.topic);
    move.next();
    ActionDecisionPage& page = *move.page;
    EXPECT_EQ(page.caption(), QStringLiteral("Move Object Wizard"));
    // E.g. "Select new After Greeting action.  (SRCSERVER)" on the source side of every run.
    EXPECT_EQ(page.title(), pageCase.title + sourceServer + QLatin1Char(')'));
    EXPECT_EQ(page.guidance(), myLoadString(pageCase.moveSourceGuidance));
    EXPECT_FALSE(page.description().isEmpty());
    if (pageCase.destinationKey != nullptr) {
        move.next();
        move.next();
        EXPECT_EQ(page.title(), pageCase.title + destinationServer + QLatin1Char(')'));
        EXPECT_EQ(page.guidance(), myLoadString(pageCase.moveDestinationGuidance));
    }

    // A delete looks at no side.
    DecisionPageRun deletion(actionDelete, pageCase.topic);
    deletion.next();
    EXPECT_EQ(deletion.page->caption(), QStringLiteral("Delete Object Wizard"));
    EXPECT_EQ(deletion.page->title(), pageCase.title + sourceServer + QLatin1Char(')'));
    EXPECT_EQ(deletion.page->guidance(), myLoadString(pageCase.deleteGuidance));
    if (pageCase.destinationKey != nullptr) {
        deletion.next();
        deletion.next();
        // A delete's second visit keeps the source server and the delete guidance.
        EXPECT_EQ(deletion.page->title(), pageCase.title + sourceServer + QLatin1Char(')'));
        EXPECT_EQ(deletion.page->guidance(), myLoadString(pageCase.deleteGuidance));
    }
}

TEST_P(ActionDecisionPageTest, NextWaitsForAPickedObjectOnTheEntriesThatNeedOne)
{
    for (const QString& entry : pageCase.entries) {
        SCOPED_TRACE(entry.toStdString());
        const EntryRule& rule = entryRules()[entry];
        // searchType is objecttypeNull exactly for entries that need no object, and those must
        // leave Next enabled straight away.
        const bool needsObject = rule.searchType != MarroTVC::objecttypeNull;
        DecisionPageRun wizard(actionDelete, pageCase.topic);
        wizard.next();
        ActionDecisionPage& page = *wizard.page;

        wizard.choose(entry);
        EXPECT_EQ(page.objectEntryChosen(), needsObject);
        EXPECT_EQ(wizard.nextEnabled(), !needsObject);
        EXPECT_EQ(decisionText(page.decision()), rule.chosen);
        if (!needsObject)
            continue;

        // Only a Subscriber entry files the call handler id {PCH}; the other object entries file
        // the picked id {OBJ}.
        picker.answers.append(pickedObject(QStringLiteral("Target"), QStringLiteral("{OBJ}"), QStringLiteral("{PCH}")));
        page.selectObject();
        ASSERT_FALSE(picker.requests.isEmpty());
        EXPECT_EQ(picker.requests.last().searchType, rule.searchType);
        EXPECT_TRUE(picker.requests.last().server == wizard.run.sourceConnection);
        // The object being deleted is excluded from its own search.
        EXPECT_EQ(picker.requests.last().excludedIds, QStringList{runObject});
        EXPECT_TRUE(picker.requests.last().offerConversation);
        EXPECT_EQ(decisionText(page.decision()), rule.picked);
        EXPECT_EQ(page.objectText(), QStringLiteral("Target"));
        EXPECT_EQ(page.conversationText(), rule.conversationLabel);
        EXPECT_TRUE(wizard.nextEnabled());
    }
}

TEST_P(ActionDecisionPageTest, BackShowsTheChoiceAgainAndAChangeAfterNextIsFiledAtOnce)
{
    DecisionPageRun wizard(actionDelete, pageCase.topic);
    wizard.next();
    ActionDecisionPage& page = *wizard.page;
    wizard.choose(sendToSubscriber);
    picker.answers.append(pickedObject(QStringLiteral("Ann Smith"), QStringLiteral("{SUB}"), QStringLiteral("{PCH}"),
                               PickedConversation::Transfer));
    page.selectObject();
    // Next files the source decision and moves on to frmTransition; back returns to the page at
    // state 1.
    wizard.next();
    wizard.back();

    ASSERT_EQ(wizard.state(), 1);
    EXPECT_EQ(page.chosenEntry(), wizard.entryIndex(sendToSubscriber));
    EXPECT_EQ(page.objectText(), QStringLiteral("Ann Smith"));
    // The Transfer conversation is labelled "Attempt transfer for" and filed as PHTransfer.
    EXPECT_EQ(page.conversationText(), QStringLiteral("Attempt transfer for"));
    EXPECT_TRUE(wizard.nextEnabled());
    EXPECT_EQ(filed(wizard.run, *pageCase.sourceKey), "2 3 PHTransfer | Ann Smith | {PCH}");

    // Left by Back, and yet the engines read the new choice.
    wizard.choose(greetingsAdministrator);
    wizard.back();
    // Only the action changes; the name and the call handler id from the earlier pick stay in the
    // filed decision.
    EXPECT_EQ(filed(wizard.run, *pageCase.sourceKey), "2 0 GreetingsAdministrator | Ann Smith | {PCH}");
}

// Both entries name a call handler: an object picked with one is kept when the other is
// chosen, and a return visit shows it under the entry it was picked with, which is what
// the decision sends callers to.
TEST_P(ActionDecisionPageTest, AReturnVisitShowsAnObjectKeptFromTheOtherCallHandlerEntryAsPicked)
{
    const struct {
        QString pickedWith;
        QString thenChosen;
        std::string decision;
    } cases[] = {
        {sendToCallHandler, sendToSubscriber, "2 3 PHTransfer | Front desk | {CH}"},
        {sendToSubscriber, sendToCallHandler, "2 3 PHTransfer | Ann Smith | {PCH}"},
    };
    // Only pages with a destination side restore the kept object under the entry it was picked
    // with on a return visit.
    const bool showsItsDecisionAgain = pageCase.destinationKey != nullptr;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.pickedWith.toStdString());
        DecisionPageRun wizard(actionDelete, pageCase.topic);
        wizard.next();
        ActionDecisionPage& page = *wizard.page;
        wizard.choose(testCase.pickedWith);
        const bool subscriber = testCase.pickedWith == sendToSubscriber;
        picker.answers.append(pickedObject(subscriber ? QStringLiteral("Ann Smith") : QStringLiteral("Front desk"),
                                           subscriber ? QStringLiteral("{SUB}") : QStringLiteral("{CH}"),
                                           QStringLiteral("{PCH}"), PickedConversation::Transfer));
        page.selectObject();
        // The other call-handler entry keeps the decision but wants its own pick, so Next is off.
        wizard.choose(testCase.thenChosen);
        ASSERT_FALSE(wizard.nextEnabled());

        // Back to frmWelcome and next again make a return visit to the source side.
        wizard.back();
        wizard.next();
        ASSERT_EQ(wizard.state(), 1);
        // A call handler pick keeps the handler's own id {CH}; a subscriber pick keeps its call
        // handler {PCH}; both keep PHTransfer.
        EXPECT_EQ(decisionText(page.decision()), testCase.decision);
        if (!showsItsDecisionAgain) {
            // This page is found as it was left.
            EXPECT_EQ(page.chosenEntry(), wizard.entryIndex(testCase.thenChosen));
            EXPECT_TRUE(page.objectText().isEmpty());
            EXPECT_FALSE(wizard.nextEnabled());
            continue;
        }
        EXPECT_EQ(page.chosenEntry(), wizard.entryIndex(testCase.pickedWith));
        EXPECT_EQ(page.objectText(), page.decision().strName);
        EXPECT_EQ(page.conversationText(), QStringLiteral("Attempt transfer for"));
        EXPECT_TRUE(wizard.nextEnabled());
        wizard.next();
        EXPECT_EQ(filed(wizard.run, *pageCase.sourceKey), testCase.decision);
    }
}

TEST_P(ActionDecisionPageTest, ACancelledRunLeavesTheNextLoadingItsDefaults)
{
    DecisionPageRun wizard(actionDelete, pageCase.topic);
    wizard.next();
    ActionDecisionPage& page = *wizard.page;
    wizard.choose(sendToDirectoryHandler);
    picker.answers.append(pickedObject(QStringLiteral("Operator"), QStringLiteral("{DH}")));
    page.selectObject();
    // Left by Back, then cancelled from an earlier page.
    wizard.back();
    wizard.cancel();

    EXPECT_TRUE(wizard.run.cancelled);
    // Cancelling unloads the page, which leaves the list with no entry chosen (-1).
    EXPECT_FALSE(page.isLoaded());
    EXPECT_EQ(page.chosenEntry(), -1);

    // load followed by activate brings back the default entry and decision, and the directory
    // handler picked before is gone.
    page.load();
    page.activate();
    EXPECT_EQ(page.chosenEntry(), pageCase.defaultIndex);
    EXPECT_EQ(decisionText(page.decision()), entryRules().value(pageCase.entries.at(pageCase.defaultIndex)).chosen);
    EXPECT_TRUE(page.objectText().isEmpty());
    EXPECT_TRUE(wizard.nextEnabled());
}

// Names each instance after formName, e.g.
// EveryPage/ActionDecisionPageTest.ShowsTheTextsOfTheWizardAndTheSide/frmCallerInput.
INSTANTIATE_TEST_SUITE_P(EveryPage, ActionDecisionPageTest, ::testing::ValuesIn(pageCases),
                         [](const ::testing::TestParamInfo<PageCase>& caseInfo) {
                             return std::string(caseInfo.param.formName);
                         });

class ActionDecisionDetailTest : public WizardFixture {
protected:
    ScriptedPicker picker;
};

// After a call handler was picked, the entries chosen next decide what stays of it.
TEST_F(ActionDecisionDetailTest, EntriesChosenAfterAPickKeepItsIdAndForgetItsNameOnlyWhereThePageSaysSo)
{
    struct Case {
        DecisionTopic topic;
        QStringList chosen;
        std::string decision;
        bool nextEnabled;
    };
    const Case cases[] = {
        // Another object type forgets the name, never the id.
        {DecisionTopic::AfterMessage, {sendToDirectoryHandler}, "2 6 AD |  | {CH}", false},
        // Both entries name a call handler: the decision stays, but a new pick is wanted.
        {DecisionTopic::AfterGreeting, {sendToSubscriber}, "2 3 PHGreeting | Front desk | {CH}", false},
        {DecisionTopic::CallerInput, {ignoreKey}, "0 0  | Front desk | {CH}", true},
        {DecisionTopic::SubscriberExit,
         {sendToDirectoryHandler, greetingsAdministrator},
         "2 0 GreetingsAdministrator |  | {CH}",
         true},
        // The directory-handler page changes the name only with a pick.
        {DecisionTopic::DirectoryHandler,
         {sendToDirectoryHandler, greetingsAdministrator},
         "2 0 GreetingsAdministrator | Front desk | {CH}",
         true},
    };
    // Each case starts from a Front desk call handler picked on the source side of a delete. On
    // the caller-input page, Ignore Key keeps both name and id and needs no object, so Next is on.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(ActionDecisionConfig::of(testCase.topic).formName.toStdString());
        DecisionPageRun wizard(actionDelete, testCase.topic);
        wizard.next();
        wizard.choose(sendToCallHandler);
        picker.answers.append(pickedObject(QStringLiteral("Front desk"), QStringLiteral("{CH}")));
        wizard.page->selectObject();

        for (const QString& entry : testCase.chosen)
            wizard.choose(entry);

        EXPECT_EQ(decisionText(wizard.page->decision()), testCase.decision);
        // After any change away from the picked entry the object field is empty, even where the
        // decision still holds the name.
        EXPECT_TRUE(wizard.page->objectText().isEmpty());
        EXPECT_EQ(wizard.nextEnabled(), testCase.nextEnabled);
    }
}

TEST_F(ActionDecisionDetailTest, ACancelledPickChangesNothing)
{
    DecisionPageRun wizard(actionDelete, DecisionTopic::AfterMessage);
    wizard.next();
    ActionDecisionPage& page = *wizard.page;
    wizard.choose(sendToCallHandler);
    picker.answers.append(pickedObject(QStringLiteral("Front desk"), QStringLiteral("{CH}")));
    page.selectObject();

    // std::nullopt is the answer for a search the administrator cancelled.
    picker.answers.append(std::nullopt);
    page.selectObject();
    EXPECT_EQ(decisionText(page.decision()), "2 3 PHGreeting | Front desk | {CH}");
    EXPECT_EQ(page.objectText(), QStringLiteral("Front desk"));
    EXPECT_EQ(page.conversationText(), QStringLiteral("Send to greeting for"));
    EXPECT_TRUE(wizard.nextEnabled());

    // After switching to Subscriber, a cancelled pick leaves the call handler decision in place,
    // but the field stays empty and Next waits for a real pick.
    wizard.choose(sendToSubscriber);
    picker.answers.append(std::nullopt);
    page.selectObject();
    EXPECT_EQ(decisionText(page.decision()), "2 3 PHGreeting | Front desk | {CH}");
    EXPECT_TRUE(page.objectText().isEmpty());
    EXPECT_FALSE(wizard.nextEnabled());
}

TEST_F(ActionDecisionDetailTest, EachSideOfAMoveKeepsItsOwnDecisionAndSearchesItsOwnServer)
{
    DecisionPageRun wizard(actionmove, DecisionTopic::SubscriberExit);
    // One page object serves both sides, so the reference can be taken before the run moves.
    ActionDecisionPage& page = *wizard.page;
    wizard.next();
    wizard.next();
    wizard.next();
    ASSERT_EQ(wizard.state(), 3);
    wizard.choose(sendToDirectoryHandler);
    picker.answers.append(pickedObject(QStringLiteral("Sales directory"), QStringLiteral("{DH}")));
    page.selectObject();
    // A pick on the destination side of a move searches the destination connection.
    EXPECT_TRUE(picker.requests.last().server == wizard.run.destinationConnection);

    // Back without Next to the source side, which files its default on the way forward.
    wizard.back();
    wizard.back();
    // The source side still shows its untouched default, Hang up.
    EXPECT_EQ(page.chosenEntry(), wizard.entryIndex(hangUp));
    EXPECT_TRUE(page.objectText().isEmpty());
    wizard.next();
    wizard.next();

    EXPECT_EQ(page.chosenEntry(), wizard.entryIndex(sendToDirectoryHandler));
    EXPECT_EQ(page.objectText(), QStringLiteral("Sales directory"));
    // Passing the source side filed its default; the destination choice is shown again but is
    // filed only by its own Next.
    EXPECT_EQ(filed(wizard.run, K::SourceSystem_SubscriberExit), "1 0  |  | ");
    EXPECT_EQ(filed(wizard.run, K::DestinationSystem_SubscriberExit), "(none)");
    wizard.next();
    EXPECT_EQ(filed(wizard.run, K::DestinationSystem_SubscriberExit), "2 6 AD | Sales directory | {DH}");
}

} // namespace
} // namespace talvo::objectcontrol::test
