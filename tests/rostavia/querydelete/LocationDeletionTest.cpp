/*
 * Checks deleting a delivery location against the demo network: the confirmation and result
 * messages, the stored procedures each server journals, the directory sync tickets, the rows left
 * behind and the log. Message boxes answer from a per-test script. The server picker is replaced
 * with one that records being asked. The destructor resets the server controls and change writers
 * of both TALVO1 and TALVO2, so scripted errors and journals stay with their test. Two further
 * tests cover the deletability check and deleting a global subscriber row by its id.
 */
#include "rostavia/database/LocationDeletion.h"

#include "platform/MessageBoxService.h"
#include "platform/database/Guid.h"
#include "rostavia/database/GlobalSubscriberDeletion.h"
#include "rostavia/database/ServerPicker.h"
#include "rostavia/database/SubscriberQuery.h"
#include "server/demo/DemoIds.h"
#include "server/procedures/ServerControls.h"
#include "server/sync/KvSqlChangeWriter.h"
#include "tests/rostavia/querydelete/DemoNetworkFixture.h"
#include "tests/support/FakeClock.h"

namespace talvo::rostavia::test {
namespace {

using platform::MessageAnswer;
using platform::MessageBoxService;
using server::demo::ObjectKind;
using server::demo::objectId;
using Status = LocationDeletionOutcome::Status;

const QString talvo2 = QStringLiteral("TALVO2");

class LocationDeletion : public DemoNetworkFixture {
protected:
    LocationDeletion()
    {
        // An empty script is set up front; each test scripts its own answers before it calls the
        // deletion.
        MessageBoxService::script({});
        // The picker always offers TALVO1; the unreachable-server test expects it never to be
        // called at all.
        setServerPicker([this] {
            pickerAsked = true;
            return std::optional<QString>(talvo1);
        });
    }
    ~LocationDeletion() override
    {
        MessageBoxService::stopScripting();
        setServerPicker({});
        // Both servers are reset because the other-server test journals its calls on TALVO2.
        for (const QString& server : {talvo1, talvo2}) {
            server::ServerControls::forServer(server).reset();
            server::KvSqlChangeWriter::forServer(server).reset();
        }
    }

    // The node of a location of the demo network, as the tree makes it.
    static classRSV locationNode(const QString& server, const QString& alias)
    {
        const QString id = objectId(server, ObjectKind::Location, alias);
        classRSV tag;
        tag.setTypeOfNode(nodetypeDeliveryLocation);
        // The location id is kept in the dialing domain field, and tests read it back through
        // strDialingDomain to count the location's rows.
        tag.setStrDialingDomain(id);
        tag.dictWhereClauses().add(QStringLiteral("LocationObjectId"),
                                   QVariant::fromValue(condition(QStringLiteral("l.LocationObjectId = ?"), id)));
        // The subscriber statement is built from the bound LocationObjectId condition, so the node
        // lists that location's subscribers.
        tag.setStrSQL(constructSQLStringForSubscribers(tag));
        return tag;
    }

    static QStringList proceduresCalled(const QString& server)
    {
        QStringList names;
        // Ticket cleanup calls are left out, matched by prefix and ignoring case, so expectations
        // list only the deletion procedures, in the order they ran.
        for (const server::JournalEntry& entry : server::ServerControls::forServer(server).journal())
            if (!entry.procedure.startsWith(QStringLiteral("sp_DeleteDirectorySyncTicket"), Qt::CaseInsensitive))
                names.append(entry.procedure);
        return names;
    }

    static int countOf(const QString& server, const QString& statement, const QList<QVariant>& values = {})
    {
        // A fresh connection per count reads what the server holds now, whatever state the
        // program's connection is in. The first field of the first row is the count.
        return connectTo(server).execute(statement, values).fields().item(0).value().toInt();
    }
    static int locationRows(const QString& locationId)
    {
        return countOf(talvo1, QStringLiteral("SELECT COUNT(*) FROM GlobalLocation WHERE LocationObjectId = ?"),
                       {locationId});
    }

    static QStringList shownTexts()
    {
        QStringList texts;
        for (const platform::MessageBoxRequest& request : MessageBoxService::takeShown())
            texts.append(request.text);
        return texts;
    }

    talvo::test::FakeClock clock;
    // Stays false unless the deletion asks which server to use.
    bool pickerAsked = false;
};

TEST_F(LocationDeletion, DeletesTheSubscribersAndThenTheLocationEachWithItsTicket)
{
    const classRSV tag = locationNode(talvo1, QStringLiteral("vpimbranch"));
    const QString subscriberId = objectId(talvo1, ObjectKind::Subscriber, QStringLiteral("vpimcontact"));
    // One Yes answers the single warning, which lists the location's one subscriber.
    MessageBoxService::script({MessageAnswer::Yes});

    const LocationDeletionOutcome outcome = deleteDeliveryLocation(tag, talvo1, QStringLiteral("Branch VPIM"));

    EXPECT_EQ(outcome.status, Status::Deleted);
    EXPECT_EQ(outcome.subscribersDeleted, 1);
    EXPECT_EQ(outcome.unconfirmedDirectoryUpdates, 0);
    EXPECT_TRUE(outcome.changedTheServer());
    const QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), 1);
    // The warning gives the count of listed subscribers, here 1 for vpimcontact.
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Warning.  There are 1 subscribers associated")));

    const QList<server::JournalEntry> journal = server::ServerControls::forServer(talvo1).journal();
    // Subscribers are deleted first and the location last.
    EXPECT_EQ(proceduresCalled(talvo1), (QStringList{"sp_DeleteSubscriber", "csp_LocationDelete"}));
    QStringList tickets;
    for (const server::JournalEntry& entry : journal) {
        for (const db::ArgumentValue& argument : entry.arguments) {
            // Ticket argument names are matched ignoring case; the subscriber id argument is
            // checked against vpimcontact's id.
            if (argument.name.compare(QStringLiteral("@DirectorySyncTicket"), Qt::CaseInsensitive) == 0)
                tickets.append(argument.value.toString());
            if (argument.name == QStringLiteral("@SubscriberObjectId")) {
                EXPECT_EQ(argument.value.toString(), subscriberId);
            }
        }
    }
    // There is one ticket per procedure call, two in all, and each is a distinct braced GUID text.
    ASSERT_EQ(tickets.size(), 2);
    EXPECT_NE(tickets.at(0), tickets.at(1));
    EXPECT_TRUE(tickets.at(0).startsWith(QLatin1Char('{')));
    EXPECT_EQ(locationRows(tag.strDialingDomain()), 0);
    EXPECT_EQ(countOf(talvo1, QStringLiteral("SELECT COUNT(*) FROM Subscriber WHERE SubscriberObjectId = ?"),
                      {subscriberId}),
              0);
    // The tickets made for the two calls are gone from the table afterwards.
    EXPECT_EQ(countOf(talvo1, QStringLiteral("SELECT COUNT(*) FROM DirectorySyncTicket")), 0);
    const QString log = newLogText();
    // The log counts each subscriber as it goes, here user 1 of 1.
    EXPECT_TRUE(log.contains(QStringLiteral("Removing User: vpimcontact User 1 of 1 Sync Count: 1")));
    EXPECT_TRUE(log.contains(QStringLiteral("Delivery location Branch VPIM deleted.")));
}

TEST_F(LocationDeletion, KeepsTheLocationWhenASubscriberCannotBeDeleted)
{
    const classRSV tag = locationNode(talvo1, QStringLiteral("vpimbranch"));
    // Makes sp_DeleteSubscriber on TALVO1 raise an error, so the one subscriber stays.
    server::ServerControls::forServer(talvo1).setRaisesError(QStringLiteral("sp_DeleteSubscriber"), 50000);
    MessageBoxService::script({MessageAnswer::Yes});

    const LocationDeletionOutcome outcome = deleteDeliveryLocation(tag, talvo1, QStringLiteral("Branch VPIM"));

    EXPECT_EQ(outcome.status, Status::SubscribersLeft);
    EXPECT_EQ(outcome.subscribersListed, 1);
    EXPECT_EQ(outcome.subscribersDeleted, 0);
    // With no subscriber deleted and the location kept, nothing counts as a change to the server.
    EXPECT_FALSE(outcome.changedTheServer());
    const QStringList shown = shownTexts();
    // The warning comes first, then the message saying the location was kept.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(1),
              QStringLiteral("1 of 1 subscribers could not be deleted, so the delivery location (Branch VPIM) was kept."));
    EXPECT_FALSE(proceduresCalled(talvo1).contains(QStringLiteral("csp_LocationDelete")));
    EXPECT_EQ(locationRows(tag.strDialingDomain()), 1);
}

TEST_F(LocationDeletion, UnreachableOwnServerDeletesNothingAndOffersNoOtherServer)
{
    const classRSV tag = locationNode(talvo1, QStringLiteral("vpimbranch"));
    MessageBoxService::script({MessageAnswer::Yes});

    // TALVO9 is passed as the location's server, and the expected message says it could not be
    // opened. The picker must stay unasked, so the deletion does not move on to another server.
    const LocationDeletionOutcome outcome =
        deleteDeliveryLocation(tag, QStringLiteral("TALVO9"), QStringLiteral("Branch VPIM"));

    EXPECT_EQ(outcome.status, Status::ServerUnavailable);
    EXPECT_FALSE(pickerAsked);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("The delivery location (Branch VPIM) was not deleted because its "
                                                       "server TALVO9 could not be opened.")});
    // Nothing runs on TALVO1 either, even though the node came from there.
    EXPECT_TRUE(proceduresCalled(talvo1).isEmpty());
}

TEST_F(LocationDeletion, LocationOfAnotherServerIsDeletedThere)
{
    const classRSV tag = locationNode(talvo2, QStringLiteral("amisbranch"));
    MessageBoxService::script({MessageAnswer::Yes});

    const LocationDeletionOutcome outcome = deleteDeliveryLocation(tag, talvo2, QStringLiteral("Branch AMIS"));

    EXPECT_EQ(outcome.status, Status::Deleted);
    EXPECT_EQ(outcome.subscribersDeleted, 1);
    // The TALVO2 location is deleted with the same two procedures, and TALVO1 journals nothing.
    EXPECT_EQ(proceduresCalled(talvo2), (QStringList{"sp_DeleteSubscriber", "csp_LocationDelete"}));
    EXPECT_TRUE(proceduresCalled(talvo1).isEmpty());
    // Deleting on TALVO2 leaves the program's own connection on TALVO1.
    EXPECT_EQ(programState().connTalvo.serverName(), talvo1);
}

TEST_F(LocationDeletion, AnsweringNoDeletesNothing)
{
    const classRSV tag = locationNode(talvo1, QStringLiteral("legacysite"));
    MessageBoxService::script({MessageAnswer::No});

    const LocationDeletionOutcome outcome = deleteDeliveryLocation(tag, talvo1, QStringLiteral("Legacy Talvo Site"));

    EXPECT_EQ(outcome.status, Status::Declined);
    // legacysite gets the plain question rather than the subscriber-count warning. No ends the
    // deletion before any procedure runs.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral(
                                "Are you sure you want to delete this delivery location (Legacy Talvo Site)?")});
    EXPECT_TRUE(proceduresCalled(talvo1).isEmpty());
    EXPECT_TRUE(newLogText().contains(
        QStringLiteral("Delivery Location Legacy Talvo Site will not be deleted because user decided not to.")));
}

TEST_F(LocationDeletion, UnconfirmedDirectoryUpdateIsReported)
{
    const classRSV tag = locationNode(talvo1, QStringLiteral("legacysite"));
    // The next directory change on TALVO1 reports an error outcome, so one change goes unconfirmed
    // while the deletion still succeeds.
    server::KvSqlChangeWriter::forServer(talvo1).scriptNext({server::SyncOutcome::error(5, QStringLiteral("abc"))});
    MessageBoxService::script({MessageAnswer::Yes});

    const LocationDeletionOutcome outcome = deleteDeliveryLocation(tag, talvo1, QStringLiteral("Legacy Talvo Site"));

    EXPECT_EQ(outcome.status, Status::Deleted);
    EXPECT_EQ(outcome.unconfirmedDirectoryUpdates, 1);
    const QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), 2);
    // The result message is the second box here, with the unconfirmed count after a blank line.
    EXPECT_EQ(shown.at(1), QStringLiteral("The delivery location (Legacy Talvo Site) was deleted.\r\n\r\n"
                                          "The directory did not confirm 1 of the changes; it may not show them yet."));
}

TEST_F(LocationDeletion, LocationIsDeletableWhenKnownAndNotMarkedUndeletable)
{
    // legacysite's Undeletable is cleared to NULL first, yet its case still expects false.
    connectTo(talvo1).execute(QStringLiteral("UPDATE GlobalLocation SET Undeletable = NULL WHERE LocationObjectId = ?"),
                              {objectId(talvo1, ObjectKind::Location, QStringLiteral("legacysite"))});
    const struct {
        const char* alias;
        bool deletable;
    } cases[] = {{"vpimbranch", true}, {"default", false}, {"legacysite", false}, {"nowhere", false}};
    // Each case runs once through the views and once on the base tables.
    for (const bool views : {true, false}) {
        programState().fViewsSupported = views;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.alias) + (views ? " through the view" : " from the table"));
            const QString id = objectId(talvo1, ObjectKind::Location, QString::fromLatin1(c.alias));
            const QString logBefore = newLogText();

            EXPECT_EQ(isLocationDeletable(id), c.deletable);
            // Only the log added by this call is searched. Just the unknown alias, nowhere, logs
            // that its location could not be found.
            EXPECT_EQ(newLogText().mid(logBefore.size()).contains(QStringLiteral("Could not find location")),
                      QLatin1String(c.alias) == QLatin1String("nowhere"));
        }
    }
}

TEST_F(LocationDeletion, GlobalSubscriberRowIsDeletedByItsIdOnly)
{
    const QString bob = objectId(talvo1, ObjectKind::Subscriber, QStringLiteral("bjones"));
    const QString unknown = db::newGuidText();

    // The three ids are an existing subscriber, a fresh GUID that no row holds, and text that
    // reads as SQL. Only bob's row may go.
    deleteGlobalSubscriber(bob, programState().connTalvo);
    deleteGlobalSubscriber(unknown, programState().connTalvo);
    deleteGlobalSubscriber(QStringLiteral("' OR 1=1 --"), programState().connTalvo);

    EXPECT_EQ(countOf(talvo1, QStringLiteral("SELECT COUNT(*) FROM GlobalSubscriber WHERE SubscriberObjectId = ?"), {bob}),
              0);
    // The network seeds 23 global subscriber rows, as SubscriberQueryTest counts, so losing only
    // bob leaves 22.
    EXPECT_EQ(countOf(talvo1, QStringLiteral("SELECT COUNT(*) FROM GlobalSubscriber")), 22);
}

} // namespace
} // namespace talvo::rostavia::test
