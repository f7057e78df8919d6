/*
 * Tests the destination page of a subscriber move. `moveFrom` builds a fresh `WizardRun` for one
 * or several subscribers and lays out three states on the source side: a recording welcome page,
 * the page under test, and a recording transition page marked as the boundary. It then starts the
 * list and presses Next on the welcome page, so the destination page is current. The tests check
 * the listed locations, the caption, the status text and the Next button. They also check the keys
 * filed once a destination is accepted, the texts shown for each refusal, and the warning box for
 * a move of several subscribers.
 */
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/DestinationPage.h"
#include "server/demo/DemoIds.h"
#include "tests/objectcontrol/ObjectControlFixture.h"
#include "tests/objectcontrol/wizard/TestPages.h"

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using K = WizardKeys;
using server::demo::ObjectKind;
using server::demo::objectId;

// Test data for one subscriber, copied field by field into the context that `moveFrom` fills for
// it.
struct Subscriber {
    const char* name;
    const char* alias;
    const char* mailStore;
    const char* legacyMailbox; // none when null
    // Type 1 is offered the "TALVO2 Primary" location. The tests switch to 5 and 4 to get a
    // different location or none at all.
    qint32 type = 1;
};
const Subscriber alice{"Alice Smith", "asmith", "MAIL01", nullptr};
const Subscriber bob{"Bob Jones", "bjones", "MAIL02", nullptr};
// Carl is the only subscriber with a legacy mailbox. Moved to TALVO2's older schema, that mailbox
// draws the bridge refusal.
const Subscriber carl{"Carl Lee", "clee", "MAIL01", "5550100"};

class DestinationPageTest : public ObjectControlFixture {
protected:
    // A move of the subscribers from the source server, shown on the destination page.
    void moveFrom(const QString& source, const QList<Subscriber>& subscribers)
    {
        // The second argument is true only when several subscribers move, which makes the run keep
        // one record per object.
        run = std::make_unique<WizardRun>(actionmove, subscribers.size() > 1);
        ASSERT_TRUE(openTalvoDB(run->sourceConnection, talvo1));
        // A multi-object run starts with records already present, so they are cleared first and
        // exactly one record is added per subscriber. A single subscriber is filed straight into
        // the run's context.
        if (subscribers.size() > 1)
            run->objectRecords.clear();
        for (const Subscriber& subscriber : subscribers) {
            WizardContext& object = subscribers.size() > 1 ? run->objectRecords.emplace_back() : run->context;
            object.set(K::SourceSystem, source);
            object.set(K::ObjectId, objectId(talvo1, ObjectKind::Subscriber, QLatin1String(subscriber.alias)));
            object.set(K::ObjectIdType, objecttypeSubscriber);
            object.set(K::ObjectName, QLatin1String(subscriber.name));
            object.set(K::DialingDomainName, QStringLiteral("East"));
            object.set(K::SubscriberType, subscriber.type);
            object.set(K::SubscriberHomeServer, QLatin1String(subscriber.mailStore));
            // A missing mailbox is filed as a null `QVariant` of type `QString` rather than an
            // invalid one. `schemaRefusal` treats that form as no mailbox.
            object.set(K::SubscriberLegacyMailbox,
                       subscriber.legacyMailbox ? QVariant(QLatin1String(subscriber.legacyMailbox))
                                                : QVariant(QMetaType::fromType<QString>()));
        }
        // The page is built after the records are filled. Each call replaces `run` and `page`, so
        // a test may call `moveFrom` again.
        page = std::make_shared<DestinationPage>(*run);
        PageList& pages = run->pages();
        pages.addState(std::make_shared<RecordingPage>(*run, QStringLiteral("frmWelcome")), WizardSide::Source);
        pages.addState(page, WizardSide::Source);
        pages.addState(std::make_shared<RecordingPage>(*run, QStringLiteral("frmTransition")), WizardSide::Source,
                       StateMark::Boundary);
        // Starting the list shows frmWelcome as state 0. Next then moves to state 1, the
        // destination page.
        pages.start();
        pages.currentPage().next();
    }

    QStringList entryTexts() const
    {
        QStringList texts;
        for (const DestinationPage::Entry& entry : page->entries())
            texts.append(entry.text());
        return texts;
    }

    std::unique_ptr<WizardRun> run;
    std::shared_ptr<DestinationPage> page;
};

TEST_F(DestinationPageTest, OffersTheLocationsOfOtherServersOfTheDomainForTheSubscribersType)
{
    moveFrom(talvo1, {alice});
    EXPECT_EQ(entryTexts(), QStringList{"TALVO2 [TALVO2 Primary]"});
    EXPECT_EQ(page->caption(), QStringLiteral("Select Destination System"));
    // Next stays off until an entry is selected.
    EXPECT_FALSE(page->buttons().next);

    // The source's own locations stay out whatever the case of its name.
    moveFrom(QStringLiteral("talvo1"), {alice});
    EXPECT_EQ(entryTexts(), QStringList{"TALVO2 [TALVO2 Primary]"});

    Subscriber amis = alice;
    amis.type = 5;
    moveFrom(talvo1, {amis});
    // A subscriber of type 5 gets a different location of TALVO2.
    EXPECT_EQ(entryTexts(), QStringList{"TALVO2 [Branch AMIS]"});
    page->select(0);
    EXPECT_TRUE(page->buttons().next);

    // A kind of subscriber that no other server has a location for gets a word, not
    // just an empty list.
    Subscriber bridge = alice;
    // No other server has a location for type 4, so the list is empty and the status explains why.
    bridge.type = 4;
    moveFrom(talvo1, {bridge});
    EXPECT_TRUE(page->entries().isEmpty());
    EXPECT_EQ(page->status(),
              QStringLiteral("No other server of the dialing domain East has a location for this kind of subscriber."));
}

TEST_F(DestinationPageTest, AListThatCannotBeReadOffersNothing)
{
    db::Connection source;
    ASSERT_TRUE(openTalvoDB(source, talvo1));
    // Dropping the view through a second connection to the same database makes the page's read of
    // the locations fail.
    source.execute(QStringLiteral("DROP VIEW vw_Location_Global"));
    moveFrom(talvo1, {alice});
    EXPECT_TRUE(page->entries().isEmpty());
    EXPECT_FALSE(page->buttons().next);
    EXPECT_EQ(page->status(),
              QStringLiteral("The locations of the dialing domain East could not be read; the log file says why."));
}

TEST_F(DestinationPageTest, ADestinationThatTakesTheSubscriberIsFiledAndTheWizardGoesOn)
{
    moveFrom(talvo1, {alice});
    page->select(0);
    page->next();

    const WizardContext& context = run->context;
    // State 2 is the transition page, so the run moved past the destination page.
    EXPECT_EQ(run->pages().currentState(), 2);
    EXPECT_EQ(context.value(K::DestinationSystem), talvo2);
    EXPECT_EQ(context.value(K::DestinationSystemLocationObjectID),
              objectId(talvo2, ObjectKind::Location, QStringLiteral("default")));
    // For TALVO2 this flag ends up true, matching what `checkMultiSwitch` answers for TALVO2 in
    // the checks test.
    EXPECT_TRUE(context.value(K::DestinationSystemMultiSwitch));
    EXPECT_EQ(context.value(K::SourceSystemSchemaVersion), QStringLiteral("003.012"));
    EXPECT_EQ(context.value(K::DestinationSystemSchemaVersion), QStringLiteral("003.010"));
    // Accepting the destination also opens the run's destination connection to that server.
    EXPECT_EQ(run->destinationConnection.serverName(), talvo2);
    EXPECT_TRUE(page->status().isEmpty());
}

TEST_F(DestinationPageTest, EveryReasonARefusedDestinationHasIsShownForEveryObject)
{
    const QString mailStoreRefused = QStringLiteral(
        "The selected destination system can not access this subscribers mailbox store, please see the help file for "
        "more information.\nDestination System: TALVO2\t Mailbox Store:MAIL02");
    const QString bridgeRefused = QStringLiteral(
        "The subscriber being moved has Talvo Bridge networking features that are not available on the destination "
        "system.");
    const QString incompatible = QStringLiteral(
        "  The source and destination system's versions are not compatible.  You cannot move a subscriber between "
        "these two systems.  Considering upgrading the older system to the same version as the newer system.");
    const QString downgrade = QStringLiteral(
        "Destination server TALVO2 is older than Source Server TALVO1, Subscribers cannot be moved from a newer "
        "version to an older version.");
    // `arrange`, when set, runs before the move is built. Each entry's status is the full text the
    // page must show.
    const struct {
        const char* name;
        QList<Subscriber> subscribers;
        std::function<void()> arrange;
        QString status;
    } cases[] = {
        {"mail store the destination cannot see", {bob}, {}, mailStoreRefused},
        {"bridge subscriber to an older schema", {carl}, {}, bridgeRefused + incompatible},
        {"one of several refused by its mail store", {alice, bob}, {}, "Bob Jones: " + mailStoreRefused},
        {"one of several refused by its schema", {alice, carl}, {}, "Carl Lee: " + bridgeRefused + incompatible},
        // Last: the destination stays older.
        {"older destination and unseen mail store", {bob}, [] { setVersion(QStringLiteral("TALVO2"), 0x00030001); },
         mailStoreRefused + "\n" + downgrade},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.arrange)
            c.arrange();
        moveFrom(talvo1, c.subscribers);
        page->select(0);
        page->next();

        // The expected statuses show how reasons are put together. The bridge and incompatible
        // texts run on with no separator. The mail store and downgrade texts are split by a
        // newline. With several subscribers, the refused subscriber's name and ": " come first.
        EXPECT_EQ(page->status().toStdString(), c.status.toStdString());
        // A refused destination keeps the page at state 1.
        EXPECT_EQ(run->pages().currentState(), 1);
    }
    // No message box appears for a refusal, not even the multi-subscriber warning.
    EXPECT_TRUE(platform::MessageBoxService::takeShown().isEmpty());
}

TEST_F(DestinationPageTest, SeveralSubscribersAreMovedOnlyAfterAWarning)
{
    // Both subscribers share the MAIL01 mail store and have no legacy mailbox, so TALVO2 accepts
    // them.
    moveFrom(talvo1, {alice, {"Dana Fox", "dfox", "MAIL01", nullptr}});
    page->select(0);
    page->next();

    EXPECT_EQ(run->pages().currentState(), 2);
    // Only the records were filled, yet the run's context ends up holding the source system.
    EXPECT_EQ(run->context.value(K::SourceSystem), talvo1);
    const QList<platform::MessageBoxRequest> shown = platform::MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().title, QStringLiteral("Warning!  You are moving multiple subscribers."));
    EXPECT_TRUE(shown.first().text.startsWith(
        QStringLiteral("You have selected to move multiple subscribers from server TALVO1 to TALVO2, it is very")));
}

} // namespace
} // namespace talvo::objectcontrol::test
