/*
 * Tests sp_DeleteSubscriber and sp_DeleteCallHandler. The fixture creates asmith and bjones and
 * gives asmith an alternate extension and a personal list that holds bjones. It also adds both as
 * system list members. rowsOf counts every row tied to one subscriber across the handler-owned and
 * subscriber-owned tables. The tests check that a deletion empties that count for asmith and
 * leaves bjones's count and the template handler's rows as they were. The call handler tests check
 * that a non-primary handler goes with its child rows and extension, and that a primary or unknown
 * handler is refused.
 */
#include "tests/server/procedures/SubscriberServerFixture.h"

namespace talvo::test {
namespace {

class DeleteSubscriberTest : public SubscriberServerFixture {
protected:
    DeleteSubscriberTest()
    {
        asmith = createSubscriber(QStringLiteral("asmith"), QStringLiteral("1001"));
        bjones = createSubscriber(QStringLiteral("bjones"), QStringLiteral("1002"));
        // Adds extension 1901 under asmith with parent type 1; rowsOf counts it among asmith's
        // DtmfAccessId rows.
        call(QStringLiteral("sp_AddAltDtmfId"), {{QStringLiteral("@strGuid"), asmith},
                                                 {QStringLiteral("@nParentObjType"), 1},
                                                 {QStringLiteral("@strAltId"), QStringLiteral("1901")}});

        const QString team = QStringLiteral("{0D000000-0000-0000-0000-000000000001}");
        insert("PersonalDList", {{"PersonalDlistObjectId", team}, {"Alias", "Team"}, {"ParentObjectId", asmith}});
        // bjones is a member of asmith's list, so this row counts toward rowsOf(asmith), not
        // rowsOf(bjones), and must go when asmith goes.
        insert("PersonalDlistMember", {{"ParentObjectId", team}, {"ObjectId", bjones}, {"ObjectType", 1}});
        for (const QString& member : {asmith, bjones})
            insert("SystemDlistMember", {{"ObjectId", member}, {"ObjectType", 1}});
    }

    // Every row that belongs to the subscriber, wherever it is.
    int rowsOf(const QString& subscriberId)
    {
        // Handler-owned tables are keyed by the primary handler's id, and the other tables by the
        // subscriber id.
        const QString callHandlerId = primaryCallHandlerOf(subscriberId);
        // Personal list members are counted through the lists the subscriber owns, not by member
        // id.
        int rows = count(QStringLiteral("CallHandler WHERE AdministratorObjectId = ?"), {subscriberId}) +
                   count(QStringLiteral("SystemDlistMember WHERE ObjectId = ?"), {subscriberId}) +
                   count(QStringLiteral("GlobalSubscriber WHERE SubscriberObjectId = ?"), {subscriberId}) +
                   count(QStringLiteral("Subscriber WHERE SubscriberObjectId = ?"), {subscriberId}) +
                   count(QStringLiteral("PersonalDlistMember WHERE ParentObjectId IN "
                                        "(SELECT PersonalDlistObjectId FROM PersonalDList WHERE ParentObjectId = ?)"),
                         {subscriberId});
        for (const char* table : {"MenuEntry", "MessagingRule", "ContactRule"})
            rows += count(QLatin1String(table) + QStringLiteral(" WHERE ParentObjectId = ?"), {callHandlerId});
        for (const char* table :
             {"NotificationDevice", "NotificationRule", "NotificationMwi", "PersonalDList", "DtmfAccessId"})
            rows += count(QLatin1String(table) + QStringLiteral(" WHERE ParentObjectId = ?"), {subscriberId});
        return rows;
    }

    QString asmith;
    QString bjones;
};

TEST_F(DeleteSubscriberTest, RemovesTheSubscriberWithEverythingItOwnsAndNothingElse)
{
    // bjones's baseline, compared after asmith's deletion to show that nothing of bjones went with
    // it.
    const int bjonesRows = rowsOf(bjones);
    const int templateKeys = count(QStringLiteral("MenuEntry WHERE ParentObjectId = ?"), {templateHandler});
    // Requiring more than 20 rows first means the zero count after deletion shows real removal
    // rather than an empty start.
    ASSERT_GT(rowsOf(asmith), 20);

    // Without @ForceRemove, as a move's source half deletes.
    call(QStringLiteral("sp_DeleteSubscriber"), {{QStringLiteral("@SubscriberObjectId"), asmith.toLower()}});

    // The id was passed lowercased, and all of asmith's rows must still be gone.
    EXPECT_EQ(rowsOf(asmith), 0);
    // The single primary handler left is bjones's.
    EXPECT_EQ(count(QStringLiteral("CallHandler WHERE IsPrimary = 1")), 1);
    EXPECT_EQ(rowsOf(bjones), bjonesRows);
    // The template's own menu entries must survive, since the deleted handler only held copies.
    EXPECT_EQ(count(QStringLiteral("MenuEntry WHERE ParentObjectId = ?"), {templateHandler}), templateKeys);
    // No ticket is written without @DirectorySync.
    EXPECT_EQ(count(QStringLiteral("DirectorySyncTicket")), 0);
}

TEST_F(DeleteSubscriberTest, WritesATicketWhenAskedAndAcceptsTheForceFlag)
{
    call(QStringLiteral("sp_DeleteSubscriber"), {{QStringLiteral("@SubscriberObjectId"), asmith},
                                                 {QStringLiteral("@DirectorySync"), 1},
                                                 {QStringLiteral("@DirectorySyncTicket"), ticket},
                                                 {QStringLiteral("@ForceRemove"), true}});
    EXPECT_EQ(rowsOf(asmith), 0);
    // With @DirectorySync set, exactly one ticket row is written for the given ticket.
    EXPECT_EQ(count(QStringLiteral("DirectorySyncTicket WHERE Ticket = ?"), {ticket}), 1);
}

TEST_F(DeleteSubscriberTest, AnUnknownSubscriberIsAnError)
{
    EXPECT_EQ(failureNumberOf([&] {
                  // cwhite is not one of the subscribers this fixture creates.
                  call(QStringLiteral("sp_DeleteSubscriber"), {{QStringLiteral("@SubscriberObjectId"), cwhite},
                                                               {QStringLiteral("@DirectorySync"), 1},
                                                               {QStringLiteral("@DirectorySyncTicket"), ticket}});
              }),
              db::ErrorNumber::ErrorsInCommand);
    // The failed call writes no ticket even though directory sync was requested.
    EXPECT_EQ(count(QStringLiteral("DirectorySyncTicket")), 0);
}

TEST_F(DeleteSubscriberTest, ACallHandlerGoesWithItsContentsAndExtension)
{
    const QString salesHandler = QStringLiteral("{0F000000-0000-0000-0000-000000000010}");
    // IsPrimary 0 makes this handler deletable, unlike the primary handlers in the last test.
    insert("CallHandler", {{"CallHandlerObjectId", salesHandler}, {"Alias", "salesch"}, {"IsPrimary", 0}});
    // The extension's parent type is 3, unlike the subscriber's alternate extension, which used 1.
    addExtension("500", salesHandler, 3);
    run(QStringLiteral("INSERT INTO MenuEntry (ParentObjectId, Alias) VALUES (?, '1')"), {salesHandler});
    run(QStringLiteral("INSERT INTO MessagingRule (ParentObjectId, Alias) VALUES (?, 'Standard')"), {salesHandler});
    run(QStringLiteral("INSERT INTO ContactRule (ParentObjectId, Alias) VALUES (?, 'Alternate')"), {salesHandler});
    // Subtracts the one menu entry and one extension just added for salesHandler; with 10 menu
    // entries and 4 extensions in total, otherRows is 12.
    const int otherRows = count(QStringLiteral("MenuEntry")) + count(QStringLiteral("DtmfAccessId")) - 2;

    call(QStringLiteral("sp_DeleteCallHandler"), {{QStringLiteral("@CallHandlerObjectId"), salesHandler}});

    EXPECT_EQ(count(QStringLiteral("CallHandler WHERE CallHandlerObjectId = ?"), {salesHandler}), 0);
    for (const char* table : {"MenuEntry", "MessagingRule", "ContactRule", "DtmfAccessId"})
        EXPECT_EQ(count(QLatin1String(table) + QStringLiteral(" WHERE ParentObjectId = ?"), {salesHandler}), 0)
            << table;
    // Only the handler's own rows go, and all other menu entries and extensions remain.
    EXPECT_EQ(count(QStringLiteral("MenuEntry")) + count(QStringLiteral("DtmfAccessId")), otherRows);
}

TEST_F(DeleteSubscriberTest, APrimaryOrUnknownCallHandlerIsNotDeleted)
{
    // The subscriber's primary handler and an id with no row must both be refused.
    for (const QString& callHandlerId :
         {primaryCallHandlerOf(asmith), QStringLiteral("{0F000000-0000-0000-0000-0000000000FF}")})
        EXPECT_EQ(
            failureNumberOf([&] {
                call(QStringLiteral("sp_DeleteCallHandler"), {{QStringLiteral("@CallHandlerObjectId"), callHandlerId}});
            }),
            db::ErrorNumber::ErrorsInCommand);
    // The refused primary handler is still present afterwards.
    EXPECT_EQ(count(QStringLiteral("CallHandler WHERE CallHandlerObjectId = ?"), {primaryCallHandlerOf(asmith)}), 1);
}

} // namespace
} // namespace talvo::test
