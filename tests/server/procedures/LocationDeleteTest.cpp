/*
 * Tests csp_LocationDelete on a fixture whose setup adds deletable and undeletable locations,
 * subscribers and a relay. A forced delete must remove the location together with each subscriber,
 * extension and call handler tied to it, while other locations' subscribers stay. A location with
 * no subscribers goes without force. Each refusal must fail with ErrorsInCommand and leave the
 * location, subscriber and ticket counts unchanged.
 */
#include "tests/server/procedures/SubscriberServerFixture.h"

namespace talvo::test {
namespace {

const QString undeletableUnset = QStringLiteral("{0A000000-0000-0000-0000-0000000000D1}");
const QString otherServersLocation = QStringLiteral("{0A000000-0000-0000-0000-0000000000D2}");
const QString unknownLocation = QStringLiteral("{0A000000-0000-0000-0000-0000000000D3}");
const QString emptyLocation = QStringLiteral("{0A000000-0000-0000-0000-0000000000D5}");
const QString kobarRelay = QStringLiteral("{01000000-0000-0000-0000-0000000000D4}");

// The deletable AMIS location of TALVO1 holds the AMIS subscriber "amiscontact" and a
// relay of the dialing domain that no listing shows; "asmith" lives at the primary
// location. TALVO1 also has a location whose Undeletable is unset, and TALVO2 a
// deletable one.
class LocationDeleteTest : public SubscriberServerFixture {
protected:
    LocationDeleteTest()
    {
        // Clearing Undeletable makes amisLocation the deletable AMIS location that the class
        // comment describes.
        run(QStringLiteral("UPDATE GlobalLocation SET Undeletable = 0 WHERE LocationObjectId = ?"), {amisLocation});
        // Undeletable is left out of this insert, so the row takes the column's default.
        insert("GlobalLocation", {{"LocationObjectId", undeletableUnset}, {"Alias", "vpimbranch"},
                                  {"HomeServer", "TALVO1"}, {"DestinationType", 8}});
        insert("GlobalLocation", {{"LocationObjectId", otherServersLocation}, {"Alias", "amisbranch"},
                                  {"HomeServer", "TALVO2"}, {"DestinationType", 5}, {"Undeletable", 0}});
        amiscontact = createSubscriber(QStringLiteral("amiscontact"), QStringLiteral("1011"),
                                       {{QStringLiteral("@LocationObjectId"), amisLocation},
                                        {QStringLiteral("@SubscriberType"), 5}});
        // The relay is written to GlobalSubscriber only, so rowsReferring finds it there and
        // through its extension 1017.
        insert("GlobalSubscriber", {{"SubscriberObjectId", kobarRelay}, {"Alias", "KOBAR_relay"},
                                    {"SubscriberType", 10}, {"LocationObjectId", amisLocation}});
        addExtension("1017", kobarRelay, 1);
        asmith = createSubscriber(QStringLiteral("asmith"), QStringLiteral("1001"));
    }

    void deleteLocation(const QString& locationId, int forceRemove)
    {
        call(QStringLiteral("csp_LocationDelete"), {{QStringLiteral("@LocationObjectId"), locationId},
                                                    {QStringLiteral("@DirectorySync"), 1},
                                                    {QStringLiteral("@DirectorySyncTicket"), ticket},
                                                    {QStringLiteral("@ForceRemove"), forceRemove}});
    }

    // Sums the rows in the four tables that hold id as a location, as the parent of an extension,
    // or as a subscriber. A result of zero means nothing of it is left.
    int rowsReferring(const QString& id)
    {
        return count(QStringLiteral("GlobalLocation WHERE LocationObjectId = ?"), {id})
               + count(QStringLiteral("DtmfAccessId WHERE ParentObjectId = ?"), {id})
               + count(QStringLiteral("Subscriber WHERE SubscriberObjectId = ?"), {id})
               + count(QStringLiteral("GlobalSubscriber WHERE SubscriberObjectId = ?"), {id});
    }

    int tickets() { return count(QStringLiteral("DirectorySyncTicket WHERE Ticket = ?"), {ticket}); }

    QString amiscontact;
    QString asmith;
};

TEST_F(LocationDeleteTest, AForcedDeletionTakesEverySubscriberAtTheLocation)
{
    // Read before the delete, because the handler's row is expected to go with the subscriber.
    const QString amiscontactHandler = primaryCallHandlerOf(amiscontact);

    // The id is passed in lower case, so the procedure must match it without regard to case.
    deleteLocation(amisLocation.toLower(), 1);

    EXPECT_EQ(rowsReferring(amisLocation), 0);
    EXPECT_EQ(rowsReferring(amiscontact), 0);
    EXPECT_EQ(rowsReferring(kobarRelay), 0);
    EXPECT_EQ(count(QStringLiteral("CallHandler WHERE CallHandlerObjectId = ?"), {amiscontactHandler}), 0);
    // asmith lives at the primary location and keeps all three of its rows.
    EXPECT_EQ(rowsReferring(asmith), 3); // its Subscriber, GlobalSubscriber and extension rows
    EXPECT_EQ(tickets(), 1);
}

TEST_F(LocationDeleteTest, ALocationWithoutSubscribersNeedsNoForce)
{
    insert("GlobalLocation", {{"LocationObjectId", emptyLocation}, {"Alias", "partnersmtp"}, {"HomeServer", "TALVO1"},
                              {"DestinationType", 2}, {"Undeletable", 0}});
    // Only an extension hangs on this location, so it needs no force and the extension is removed
    // with it.
    addExtension("402", emptyLocation, 9);

    deleteLocation(emptyLocation, 0);

    EXPECT_EQ(rowsReferring(emptyLocation), 0);
    EXPECT_EQ(tickets(), 1);
}

TEST_F(LocationDeleteTest, RefusalsFailAndChangeNothing)
{
    // Taken before the refusals so the totals can be compared after all five.
    const int locations = count(QStringLiteral("GlobalLocation"));
    const int subscribers = count(QStringLiteral("GlobalSubscriber"));
    const struct {
        const char* name;
        QString locationId;
        int forceRemove;
    } refusals[] = {
        {"the primary location", primaryLocation, 1},
        {"Undeletable unset", undeletableUnset, 1},
        {"another server's location", otherServersLocation, 1},
        {"an unknown location", unknownLocation, 1},
        {"subscribers left without force", amisLocation, 0},
    };
    for (const auto& refusal : refusals) {
        // SCOPED_TRACE adds the case's name to any failure raised inside the loop body.
        SCOPED_TRACE(refusal.name);
        EXPECT_EQ(failureNumberOf([&] { deleteLocation(refusal.locationId, refusal.forceRemove); }),
                  db::ErrorNumber::ErrorsInCommand);
    }

    EXPECT_EQ(count(QStringLiteral("GlobalLocation")), locations);
    EXPECT_EQ(count(QStringLiteral("GlobalSubscriber")), subscribers);
    EXPECT_EQ(tickets(), 0);
}

} // namespace
} // namespace talvo::test
