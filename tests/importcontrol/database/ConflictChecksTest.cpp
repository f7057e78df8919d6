/*
 * Tests the extension and bridge-value conflict checks against the import database fixture.
 * verifyUniqueExtension looks up an extension among the objects of the dialing domain. It returns
 * a ConflictCheck whose holders lists the names found and whose complete flag says whether the
 * search ran through. The third argument decides whether the search stops at the first holder.
 * verifyUniqueLegacyMailboxNodeId checks a legacy mailbox and node serial number pair in the same
 * way. Throughout, the tests expect a check that could not run never to count as free.
 */
#include "importcontrol/database/ConflictChecks.h"

#include "tests/importcontrol/ImportDatabaseFixture.h"

namespace talvo::importcontrol::test {
namespace {

class ConflictChecksTest : public ImportDatabaseFixture {
protected:
    // A subscriber of TALVO3's location (dialing domain West) in TALVO1's global tables.
    void addWestSubscriber()
    {
        // The subscriber's location is TALVO3 Primary, so its extension belongs to another dialing
        // domain than the import server's.
        importServer.execute(QStringLiteral(
            "INSERT INTO GlobalSubscriber (Alias, DisplayName, LocationObjectId) VALUES ('ewest', 'Erin West', "
            "(SELECT LocationObjectId FROM GlobalLocation WHERE TextName = 'TALVO3 Primary'))"));
        // Gives the new subscriber extension 3001 as a primary id. The select ties the row to the
        // subscriber's object id.
        importServer.execute(QStringLiteral("INSERT INTO DtmfAccessId (DtmfAccessId, ParentObjectId, "
                                            "ParentObjectIdType, IsPrimaryId) SELECT '3001', SubscriberObjectId, 1, 1 "
                                            "FROM GlobalSubscriber WHERE Alias = 'ewest'"));
    }
};

TEST_F(ConflictChecksTest, ExtensionIsTakenByAnObjectOfTheDialingDomain)
{
    addWestSubscriber();
    const struct {
        const char* name;
        QString extension;
        QStringList holders;
    } cases[] = {
        {"free", QStringLiteral("1500"), {}},
        {"a call handler", QStringLiteral("500"), {QStringLiteral("Sales")}},
        {"an interview handler", QStringLiteral("600"), {QStringLiteral("Customer Survey")}},
        {"a public list", QStringLiteral("800"), {QStringLiteral("Sales Team")}},
        {"a directory handler", QStringLiteral("700"), {QStringLiteral("Directory by First Name")}},
        {"a subscriber of this server", QStringLiteral("1001"), {QStringLiteral("Alice Smith")}},
        {"a subscriber of another server of the domain", QStringLiteral("2001"), {QStringLiteral("Carol White")}},
        {"a location", QStringLiteral("100"), {QStringLiteral("TALVO1 Primary")}},
        {"an alternate extension", QStringLiteral("1901"), {QStringLiteral("Alice Smith")}},
        {"a subscriber of another dialing domain", QStringLiteral("3001"), {}},
        {"a location of another dialing domain", QStringLiteral("300"), {}},
        {"an apostrophe", QStringLiteral("1'1"), {}},
    };
    // Each case must finish the search and report exactly the expected holders. The apostrophe
    // case shows that a quote in the extension is handled as data and matches nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ConflictCheck check = verifyUniqueExtension(c.extension, importServer, true);
        EXPECT_TRUE(check.complete);
        EXPECT_EQ(check.holders, c.holders);
        EXPECT_EQ(check.isFree(), c.holders.isEmpty());
    }
}

TEST_F(ConflictChecksTest, WithoutStopAtFirstEveryHolderIsListedInSearchOrder)
{
    // Extension 1001 is found once as Alice Smith's subscriber extension and again in the
    // extension table. Without stopping at the first holder, both finds are kept, duplicates
    // included.
    const ConflictCheck check = verifyUniqueExtension(QStringLiteral("1001"), importServer, false);

    EXPECT_TRUE(check.complete);
    EXPECT_EQ(check.holders, (QStringList{QStringLiteral("Alice Smith"), QStringLiteral("Alice Smith")}))
        << "once as a subscriber, once from the extension table";
}

TEST_F(ConflictChecksTest, OnAServerWithoutDialingDomainTheHoldersLocationDecides)
{
    addWestSubscriber();
    // With East cleared from the locations, the server has no dialing domain. Whether a holder
    // counts then depends on its location: Bob Jones is found, while the West subscriber's 3001
    // stays free.
    importServer.execute(QStringLiteral("UPDATE GlobalLocation SET DialingDomainName = NULL WHERE DialingDomainName = "
                                        "'East'"));
    // An extension row with no parent object is reported under the generic name "another object".
    importServer.execute(
        QStringLiteral("INSERT INTO DtmfAccessId (DtmfAccessId, ParentObjectIdType) VALUES ('1600', 4)"));

    EXPECT_EQ(verifyUniqueExtension(QStringLiteral("1002"), importServer, true).holders,
              QStringList{QStringLiteral("Bob Jones")});
    EXPECT_TRUE(verifyUniqueExtension(QStringLiteral("3001"), importServer, true).isFree());
    EXPECT_EQ(verifyUniqueExtension(QStringLiteral("1600"), importServer, true).holders,
              QStringList{QStringLiteral("another object")});
}

TEST_F(ConflictChecksTest, CheckThatCannotRunIsNeverFree)
{
    // Each view is dropped inside a transaction that gives it back afterwards.
    for (const char* view : {"vw_Location", "vw_InterviewHandler", "vw_DtmfAccessId"}) {
        SCOPED_TRACE(view);
        // The view is dropped inside a transaction. The check runs inside it and must report
        // incomplete, and the rollback restores the view for the next iteration.
        importServer.beginTrans();
        importServer.execute(QStringLiteral("DROP VIEW ") + QLatin1String(view));
        const ConflictCheck check = verifyUniqueExtension(QStringLiteral("1500"), importServer, true);
        importServer.rollbackTrans();
        EXPECT_FALSE(check.complete);
        EXPECT_FALSE(check.isFree());
    }
    // A default Connection is closed, so the check cannot query and is not free.
    EXPECT_FALSE(verifyUniqueExtension(QStringLiteral("1500"), db::Connection(), true).isFree());
}

TEST_F(ConflictChecksTest, BridgeValuesOfAnotherSubscriber)
{
    const struct {
        const char* name;
        QString legacyMailbox;
        QString nodeSerialNumber;
        QStringList holders;
    } cases[] = {
        {"taken", QStringLiteral("5550001"), QStringLiteral("12345"), {QStringLiteral("Bridge Partner")}},
        {"other node", QStringLiteral("5550001"), QStringLiteral("54321"), {}},
        {"both empty", {}, {}, {}},
        {"empty node matches no Null", QStringLiteral("5550100"), {}, {}},
        {"an apostrophe", QStringLiteral("555'0001"), QStringLiteral("12345"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "other node" shows that a matching mailbox on a different node is no conflict. "empty
        // node matches no Null" shows that an empty serial number does not match a subscriber
        // whose node is Null.
        const ConflictCheck check = verifyUniqueLegacyMailboxNodeId(c.legacyMailbox, c.nodeSerialNumber, importServer);
        EXPECT_TRUE(check.complete);
        EXPECT_EQ(check.holders, c.holders);
    }
    // With both values empty, nothing is asked, so even a closed connection is free. A mailbox
    // with a closed connection is not free.
    EXPECT_TRUE(verifyUniqueLegacyMailboxNodeId({}, {}, db::Connection()).isFree()) << "two empty values ask nothing";
    EXPECT_FALSE(verifyUniqueLegacyMailboxNodeId(QStringLiteral("5550001"), {}, db::Connection()).isFree());
}

} // namespace
} // namespace talvo::importcontrol::test
