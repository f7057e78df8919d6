/*
 * Tests sp_ModifySubscriber and sp_AddAltDtmfId on the subscriber asmith made in the constructor.
 * The first test shows that a modify rebuilds the GlobalSubscriber row from the Subscriber row and
 * leaves one directory-sync ticket. The others show that an unknown subscriber or a refused
 * extension fails with ErrorsInCommand and writes nothing.
 */
#include "tests/server/procedures/SubscriberServerFixture.h"

namespace talvo::test {
namespace {

class ModifySubscriberTest : public SubscriberServerFixture {
protected:
    ModifySubscriberTest() { asmith = createSubscriber(QStringLiteral("asmith"), QStringLiteral("1001")); }

    void addAlternateExtension(const QVariant& extension)
    {
        // Adds the extension to asmith as parent object type 1, passing a null extension through
        // as it is.
        call(QStringLiteral("sp_AddAltDtmfId"), {{QStringLiteral("@strGuid"), asmith},
                                                 {QStringLiteral("@nParentObjType"), 1},
                                                 {QStringLiteral("@strAltId"), extension}});
    }

    QString asmith;
};

TEST_F(ModifySubscriberTest, HandsTheSavedRowToSynchronisationAndTheDialingDomain)
{
    const QString directoryId = QStringLiteral("5D1F0C5E8A2B4C6D9E0F1A2B3C4D5E6F");
    // The values are set straight in Subscriber, so the later check shows the procedure copies
    // them.
    run(QStringLiteral(
            "UPDATE Subscriber SET DisplayName = 'Alice Smith', DirectoryId = ? WHERE SubscriberObjectId = ?"),
        {directoryId, asmith});
    // The move deleted the destination's old row of the subscriber; it comes back here.
    run(QStringLiteral("DELETE GlobalSubscriber FROM GlobalSubscriber WHERE SubscriberObjectId = ?"), {asmith});

    call(QStringLiteral("sp_ModifySubscriber"), {{QStringLiteral("@SubscriberObjectId"), asmith},
                                                 {QStringLiteral("@DirectorySync"), 1},
                                                 {QStringLiteral("@DirectorySyncTicket"), ticket}});

    // The row is back with the new display name and directory id, and with TALVO1 as its home
    // server.
    EXPECT_EQ(run(QStringLiteral("SELECT DisplayName, DirectoryId, HomeServer FROM GlobalSubscriber "
                                 "WHERE SubscriberObjectId = ?"),
                  {asmith})
                  .rows,
              (QList<QVariantList>{{QStringLiteral("Alice Smith"), directoryId, QStringLiteral("TALVO1")}}));
    EXPECT_EQ(count(QStringLiteral("DirectorySyncTicket WHERE Ticket = ?"), {ticket}), 1);
}

TEST_F(ModifySubscriberTest, AnUnknownSubscriberIsAnError)
{
    EXPECT_EQ(failureNumberOf([&] {
                  call(QStringLiteral("sp_ModifySubscriber"), {{QStringLiteral("@SubscriberObjectId"), cwhite},
                                                               {QStringLiteral("@DirectorySync"), 1},
                                                               {QStringLiteral("@DirectorySyncTicket"), ticket}});
              }),
              db::ErrorNumber::ErrorsInCommand);
    // No ticket row is written at all, not only none for this ticket.
    EXPECT_EQ(count(QStringLiteral("DirectorySyncTicket")), 0);
}

TEST_F(ModifySubscriberTest, AlternateExtensionsAreAddedOrRefusedWithAnError)
{
    addAlternateExtension(QStringLiteral("1901"));
    // The alternate extension is stored for asmith as not primary.
    EXPECT_EQ(run(QStringLiteral("SELECT ParentObjectIdType, IsPrimaryId FROM DtmfAccessId "
                                 "WHERE ParentObjectId = ? AND DtmfAccessId = '1901'"),
                  {asmith})
                  .rows,
              (QList<QVariantList>{{1, false}}));
    // The primary extension shown by vw_Subscriber stays 1001.
    EXPECT_EQ(
        firstColumn(QStringLiteral("SELECT DtmfAccessId FROM vw_Subscriber WHERE SubscriberObjectId = ?"), {asmith}),
        QVariantList{QStringLiteral("1001")});

    // Each of these is refused in turn: the same 1901 again, asmith's primary 1001, 2001, one
    // containing a space, and null.
    for (const QVariant& refused : {QVariant(QStringLiteral("1901")), QVariant(QStringLiteral("1001")),
                                    QVariant(QStringLiteral("2001")), QVariant(QStringLiteral("19 02")), QVariant()})
        EXPECT_EQ(failureNumberOf([&] { addAlternateExtension(refused); }), db::ErrorNumber::ErrorsInCommand)
            << refused.toString().toStdString();
    // Only the primary extension and 1901 remain.
    EXPECT_EQ(count(QStringLiteral("DtmfAccessId WHERE ParentObjectId = ?"), {asmith}), 2);
}

} // namespace
} // namespace talvo::test
