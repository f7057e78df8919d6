/*
 * Tests the page that asks for a new owner and a new recipient, each a subscriber or a public list
 * picked through the object picker. SourceSide builds a three-state source-side run for asmith and
 * steps it onto the page. The fixture's picker hands out its queued answers in order, where
 * nullopt stands for a cancelled pick, and records each request. The tests check the texts for
 * each wizard action, when next is enabled, and what next files under SourceSystem_Owner and
 * SourceSystem_Recipient.
 */
#include "objectcontrol/pages/ObjectChoicePages.h"
#include "objectcontrol/pages/OwnersRecipientsPage.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "tests/objectcontrol/pages/PagesFixture.h"
#include "tests/objectcontrol/wizard/TestPages.h"

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using K = WizardKeys;
using Role = OwnersRecipientsPage::Role;

// The source side of a wizard for asmith of TALVO1, up to its boundary page.
struct SourceSide {
    // run is declared before owners and boundary, so their initialisers receive a constructed run.
    // The context gets the source system and the object id, which the page uses for its texts and
    // for the picker's exclusion.
    SourceSide(enumWizardActions action, const db::Connection& source, const QString& objectId) : run(action, false)
    {
        run.context.set(K::SourceSystem, QStringLiteral("TALVO1"));
        run.context.set(K::ObjectId, objectId);
        run.sourceConnection = source;
        PageList& pages = run.pages();
        pages.addState(std::make_shared<RecordingPage>(run, "frmWelcome"), WizardSide::Source);
        pages.addState(owners, WizardSide::Source);
        pages.addState(boundary, WizardSide::Source, StateMark::Boundary);
        // Starts on the welcome page, and one next shows the owners page at state 1.
        pages.start();
        pages.currentPage().next();
    }

    WizardRun run;
    std::shared_ptr<OwnersRecipientsPage> owners = makeOwnersRecipientsPage(run);
    std::shared_ptr<RecordingPage> boundary = std::make_shared<RecordingPage>(run, "frmBoundary");
};

// Leaves the other PickedObject fields at their defaults, so a pick offers no conversation or
// primary handler.
PickedObject picked(const QString& objectId, const QString& displayName)
{
    PickedObject object;
    object.objectId = objectId;
    object.displayName = displayName;
    return object;
}

class OwnersRecipientsPageTest : public PagesFixture {
protected:
    const QString alice = idOf(talvo1, ObjectKind::Subscriber, "asmith");
    const QString bob = idOf(talvo1, ObjectKind::Subscriber, "bjones");
    const QString salesTeam = idOf(talvo1, ObjectKind::PublicList, "salesteam");
    // A delete run for alice, so alice's id is the one the page must exclude from its picks.
    SourceSide wizard{actionDelete, source, alice};
    // Refers into wizard, which is declared above and therefore constructed first.
    OwnersRecipientsPage& page = *wizard.owners;
};

TEST_F(OwnersRecipientsPageTest, TextsFollowTheWizardAndTheFirstShowingChoosesNothing)
{
    const struct {
        enumWizardActions action;
        QString caption;
        QString title;
        QString ownerFrame;
        QString recipientFrame;
    } cases[] = {
        {actionDelete, "System: TALVO1 - Owners/Recipients", "Select a new owner/recipient for non-deleted objects.",
         "Select a new owner for non-deleted objects", "Select a new recipient for non-deleted objects"},
        {actionmove, "Source System: TALVO1 - Owners/Recipients", "Select a new owner/recipient for non-moved objects.",
         "Select a new owner for non-moved objects", "Select a new recipient for non-moved objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // A separate run per action. The texts say "System:" for delete and "Source System:" for
        // move, and "non-deleted" or "non-moved".
        SourceSide side(c.action, source, alice);
        const OwnersRecipientsPage& shown = *side.owners;

        EXPECT_EQ(shown.caption(), c.caption);
        EXPECT_EQ(shown.title(), c.title);
        EXPECT_TRUE(shown.description().startsWith("If any of the "));
        EXPECT_EQ(shown.frameCaption(Role::Owner), c.ownerFrame);
        EXPECT_EQ(shown.frameCaption(Role::Recipient), c.recipientFrame);
        for (Role role : {Role::Owner, Role::Recipient}) {
            EXPECT_EQ(shown.choice(role).objectType(), objecttypeSubscriber);
            EXPECT_TRUE(shown.choice(role).shownName().isEmpty());
        }
        // The first showing chooses nothing, so next starts disabled.
        EXPECT_FALSE(shown.buttons().next);
    }
}

TEST_F(OwnersRecipientsPageTest, NextWaitsForANamedOwnerAndRecipient)
{
    // The answers are used in order: the owner, the recipient, a cancel, a list without a name,
    // then a named list.
    picker.answers = {picked(bob, "Bob Jones"), picked(salesTeam, "Sales Team"), std::nullopt,
                   picked(salesTeam, QString()), picked(salesTeam, "Sales Team")};

    page.selectObject(Role::Owner);
    EXPECT_EQ(page.choice(Role::Owner).shownName(), "Bob Jones");
    EXPECT_FALSE(page.buttons().next);
    ASSERT_EQ(picker.requests.size(), 1);
    EXPECT_EQ(picker.requests.at(0).searchType, objecttypeSubscriber);
    EXPECT_TRUE(picker.requests.at(0).server == source);
    // This page never offers a conversation, and it excludes the run's own object.
    EXPECT_FALSE(picker.requests.at(0).offerConversation);
    EXPECT_EQ(picker.requests.at(0).excludedIds, QStringList{alice});

    page.selectObject(Role::Recipient);
    EXPECT_TRUE(page.buttons().next);

    // Another type empties the choice; the record keeps the earlier pick until the next.
    page.chooseType(Role::Owner, objecttypePublicDistributionList);
    // A new type clears the shown name, but the decision keeps the earlier id under the new type
    // until the next pick.
    EXPECT_TRUE(page.choice(Role::Owner).shownName().isEmpty());
    EXPECT_EQ(page.choice(Role::Owner).decision().nObjectType, objecttypePublicDistributionList);
    EXPECT_EQ(page.choice(Role::Owner).decision().strObjectId, bob);
    EXPECT_FALSE(page.buttons().next);

    page.selectObject(Role::Owner); // cancelled
    EXPECT_EQ(picker.requests.last().searchType, objecttypePublicDistributionList);
    EXPECT_FALSE(page.buttons().next);

    // A pick without a display name stores its id, but next stays disabled, because next needs a
    // name on both sides.
    page.selectObject(Role::Owner); // a list without a display name
    EXPECT_EQ(page.choice(Role::Owner).decision().strObjectId, salesTeam);
    EXPECT_FALSE(page.buttons().next);

    page.selectObject(Role::Owner);
    // Choosing the type that is already set keeps the choice and its name.
    page.chooseType(Role::Owner, objecttypePublicDistributionList);
    EXPECT_EQ(page.choice(Role::Owner).shownName(), "Sales Team");
    EXPECT_TRUE(page.buttons().next);
}

TEST_F(OwnersRecipientsPageTest, NextFilesBothChoicesAndALaterNextReplacesThem)
{
    picker.answers = {picked(bob, "Bob Jones"), picked(salesTeam, "Sales Team"), picked(salesTeam, "Sales Team")};
    // With nothing chosen, next leaves the run on the page at state 1.
    page.next();
    EXPECT_EQ(wizard.run.pages().currentState(), 1);

    page.selectObject(Role::Owner);
    // Only the recipient changes type. The owner stays a subscriber and takes the first answer.
    page.chooseType(Role::Recipient, objecttypePublicDistributionList);
    page.selectObject(Role::Recipient);
    page.next();

    expectDecision(wizard.run.context.value(K::SourceSystem_Owner),
                   decisionOf(actionNoAction, "Bob Jones", objecttypeSubscriber, bob));
    expectDecision(wizard.run.context.value(K::SourceSystem_Recipient),
                   decisionOf(actionNoAction, "Sales Team", objecttypePublicDistributionList, salesTeam));
    // The key count after the first next, to show that a later next replaces and does not add.
    const int keys = wizard.run.context.items().count();

    // Back from the boundary returns to the page with both choices intact, so next is enabled at
    // once.
    wizard.boundary->back();
    EXPECT_EQ(page.choice(Role::Owner).shownName(), "Bob Jones");
    EXPECT_TRUE(page.buttons().next);
    page.chooseType(Role::Owner, objecttypePublicDistributionList);
    // This takes the third answer, Sales Team, as the new owner.
    page.selectObject(Role::Owner);
    page.next();

    EXPECT_EQ(wizard.run.context.items().count(), keys);
    expectDecision(wizard.run.context.value(K::SourceSystem_Owner),
                   decisionOf(actionNoAction, "Sales Team", objecttypePublicDistributionList, salesTeam));
}

} // namespace
} // namespace talvo::objectcontrol::test
