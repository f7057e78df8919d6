/*
 * Tests the distribution-list create and delete procedures against the fixture's database. Each
 * test drives csp_DistributionListCreate or csp_DistributionListDelete through the fixture's call
 * helper. It then checks the rows left behind in the lists, memberships, extensions and
 * directory-sync tickets. Lists made only as setup carry otherTicket, so tickets() counts just the
 * ticket of the call under test: a success leaves one row and a refused call leaves none.
 */
#include "tests/server/procedures/SubscriberServerFixture.h"

namespace talvo::test {
namespace {

const QString eadmin = QStringLiteral("{01000000-0000-0000-0000-0000000000E1}");
const QString otherTicket = QStringLiteral("{7E000000-0000-0000-0000-0000000000E2}");

class DistributionListTest : public SubscriberServerFixture {
protected:
    // Sends the directory-sync flag and the given ticket. A null extension makes a list without
    // one, which the first test confirms by reading DtmfAccessId back as null.
    db::ResultSet createList(const QString& alias, const QVariant& extension, const QString& withTicket)
    {
        return call(QStringLiteral("csp_DistributionListCreate"),
                    {{QStringLiteral("@Alias"), alias},
                     {QStringLiteral("@AdministratorObjectId"), eadmin},
                     {QStringLiteral("@DTMFAccessId"), extension},
                     {QStringLiteral("@DirectorySync"), 1},
                     {QStringLiteral("@DirectorySyncTicket"), withTicket}});
    }

    // Answers the new list's id from the first column of the first row. When the result has no row
    // it answers an empty string, because QList::value returns a default there.
    QString createdList(const QString& alias, const QVariant& extension = {})
    {
        return createList(alias, extension, otherTicket).rows.value(0).value(0).toString();
    }

    void deleteList(const QString& listId, int forceRemove)
    {
        call(QStringLiteral("csp_DistributionListDelete"), {{QStringLiteral("@SystemDListObjectId"), listId},
                                                            {QStringLiteral("@DirectorySync"), 1},
                                                            {QStringLiteral("@ForceRemove"), forceRemove},
                                                            {QStringLiteral("@DirectorySyncTicket"), ticket}});
    }

    // count takes a table followed by an optional WHERE clause and its bound values.
    int tickets() { return count(QStringLiteral("DirectorySyncTicket WHERE Ticket = ?"), {ticket}); }
};

TEST_F(DistributionListTest, CreatesTheListAtThePrimaryLocationAndAnswersItsId)
{
    const db::ResultSet created = createList(QStringLiteral("North-Admin"), QVariant(), ticket);

    // The create call answers exactly one column, ObjectId, typed as a GUID.
    EXPECT_EQ(columnNames(created), QStringList{QStringLiteral("ObjectId")});
    EXPECT_EQ(created.columns[0].type, db::DataType::Guid);
    ASSERT_EQ(created.rows.size(), 1);
    EXPECT_EQ(run(QStringLiteral("SELECT Alias, LocationObjectId, AdministratorObjectId, DtmfAccessId "
                                 "FROM vw_DistributionList WHERE SystemDListObjectId = ?"),
                  {created.rows[0][0]})
                  .rows,
              (QList<QVariantList>{{QStringLiteral("North-Admin"), primaryLocation, eadmin, QVariant()}}));
    EXPECT_EQ(tickets(), 1);
}

TEST_F(DistributionListTest, AnExtensionIsTheListsPrimaryExtension)
{
    const QString listId = createdList(QStringLiteral("salesteam"), QStringLiteral("800"));

    EXPECT_EQ(firstColumn(QStringLiteral("SELECT DtmfAccessId FROM vw_DistributionList WHERE SystemDListObjectId = ?"),
                          {listId}),
              QVariantList{QStringLiteral("800")});
}

TEST_F(DistributionListTest, ATakenAliasOrExtensionFailsWithoutATicket)
{
    createdList(QStringLiteral("North-Admin"), QStringLiteral("800"));

    // Aliases compare without regard to case, so "NORTH-ADMIN" collides with the existing
    // "North-Admin".
    EXPECT_EQ(failureNumberOf([&] { createList(QStringLiteral("NORTH-ADMIN"), QVariant(), ticket); }),
              db::ErrorNumber::ErrorsInCommand);
    // A fresh alias still fails when its extension 800 is already taken.
    EXPECT_EQ(failureNumberOf([&] { createList(QStringLiteral("North-Client"), QStringLiteral("800"), ticket); }),
              db::ErrorNumber::ErrorsInCommand);
    // Neither refused call added a list or a ticket row.
    EXPECT_EQ(count(QStringLiteral("SystemDList")), 1);
    EXPECT_EQ(tickets(), 0);
}

TEST_F(DistributionListTest, DeletingAListTakesItsMembershipsAndExtension)
{
    const QString listId = createdList(QStringLiteral("North-Admin"), QStringLiteral("800"));
    const QString otherList = createdList(QStringLiteral("North-Client"));
    // Sets up memberships on every side: cwhite in the list, the list inside otherList, the list
    // in a personal list of cwhite, and the list in the default template, next to otherList's own
    // default membership.
    insert("SystemDlistMember", {{"ObjectId", cwhite}, {"ObjectType", 1}, {"ParentObjectId", listId}});
    insert("SystemDlistMember", {{"ObjectId", listId}, {"ObjectType", 2}, {"ParentObjectId", otherList}});
    insert("PersonalDlistMember", {{"ObjectId", listId}, {"ObjectType", 2}, {"ParentObjectId", cwhite}});
    insert("DefaultDlistMembership", {{"ObjectId", listId}, {"ParentObjectId", defaultTemplate}});
    insert("DefaultDlistMembership", {{"ObjectId", otherList}, {"ParentObjectId", defaultTemplate}});

    deleteList(listId, 1);

    // Each entry is a table with the WHERE clause that would find a row still tied to listId. The
    // streamed entry tells the failing one apart.
    for (const char* table : {"SystemDList WHERE SystemDListObjectId = ?", "SystemDlistMember WHERE ParentObjectId = ?",
                              "SystemDlistMember WHERE ObjectId = ?", "PersonalDlistMember WHERE ObjectId = ?",
                              "DefaultDlistMembership WHERE ObjectId = ?", "DtmfAccessId WHERE ParentObjectId = ?"})
        EXPECT_EQ(count(QLatin1String(table), {listId}), 0) << table;
    // Only the deleted list's rows go, so otherList keeps its default membership.
    EXPECT_EQ(count(QStringLiteral("DefaultDlistMembership WHERE ObjectId = ?"), {otherList}), 1);
    EXPECT_EQ(tickets(), 1);
}

TEST_F(DistributionListTest, DeletingAnUnknownListOrOneWithMembersUnforcedFails)
{
    const QString listId = createdList(QStringLiteral("North-Admin"));
    insert("SystemDlistMember", {{"ObjectId", cwhite}, {"ObjectType", 1}, {"ParentObjectId", listId}});

    // Without force, a list that has a member is refused. eadmin names no list, so even a forced
    // delete of it fails.
    EXPECT_EQ(failureNumberOf([&] { deleteList(listId, 0); }), db::ErrorNumber::ErrorsInCommand);
    EXPECT_EQ(failureNumberOf([&] { deleteList(eadmin, 1); }), db::ErrorNumber::ErrorsInCommand);
    // The member row survives both refusals.
    EXPECT_EQ(count(QStringLiteral("SystemDlistMember")), 1);
    EXPECT_EQ(tickets(), 0);
}

} // namespace
} // namespace talvo::test
