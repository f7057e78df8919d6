/*
 * Runs sp_ChangeOwner and sp_changeRecipient as one parameterised suite, each case naming its
 * procedure's parameters, the column prefix it writes and the rows it should report. The fixture
 * creates subscriber asmith and makes it administrator or recipient of objects in four tables,
 * with one more handler held by bjones as a control. Each test calls the procedure with asmith as
 * the previous holder, then reads the affected columns back through holderOf. handOver and
 * holderOf both read GetParam(), so they only work inside a TEST_P body.
 */
#include "tests/server/procedures/SubscriberServerFixture.h"

#include <map>

namespace talvo::test {
namespace {

// Fixed object ids that the fixture inserts; newHolder is never inserted as a row and only appears
// as the value the procedures write.
const QString salesHandler = QStringLiteral("{0F000000-0000-0000-0000-0000000000C1}");
const QString supportHandler = QStringLiteral("{0F000000-0000-0000-0000-0000000000C2}");
const QString survey = QStringLiteral("{0F000000-0000-0000-0000-0000000000C3}");
const QString salesTeam = QStringLiteral("{0F000000-0000-0000-0000-0000000000C4}");
const QString byFirstName = QStringLiteral("{0F000000-0000-0000-0000-0000000000C5}");
const QString bjones = QStringLiteral("{01000000-0000-0000-0000-0000000000C6}");
const QString newHolder = QStringLiteral("{02000000-0000-0000-0000-0000000000C7}");

// The tables by the ids the procedures report them under.
const std::map<int, QString> tableNamed{{1, QStringLiteral("CallHandler")},
                                        {2, QStringLiteral("InterviewHandler")},
                                        {6, QStringLiteral("NameLookupHandler")},
                                        {7, QStringLiteral("SystemDList")}};

// One of the two hand-over procedures: its parameters, the columns it writes, and the
// rows it reports when the subscriber holds the role everywhere it can.
struct HandOverCase {
    // Used both as the procedure to call and, through PrintTo and the instantiation, as the test's
    // name.
    const char* procedure;
    const char* previous;
    const char* next;
    const char* nextType;
    // Joined with "ObjectId" and "ObjectIdType" in holderOf to pick the two columns that this
    // case's procedure rewrites.
    const char* columnPrefix;
    // Expected rows as nOperation, nTableId, nObjectType, ObjectID; for example {0, 1, 3,
    // salesHandler} reports table 1, CallHandler. The recipient case lists only CallHandler and
    // InterviewHandler because the fixture sets RecipientObjectId only in those two tables.
    QList<QVariantList> reported;
};

// GoogleTest finds this overload when it prints a parameter in a failure message, so failures name
// only the procedure.
void PrintTo(const HandOverCase& handOver, std::ostream* out)
{
    *out << handOver.procedure;
}

const HandOverCase handOverCases[] = {
    {"sp_ChangeOwner", "@PrevOwnerObjectId", "@NewOwnerObjectId", "@NewOwnerObjectIdType", "Administrator",
     {{0, 1, 3, salesHandler}, {0, 2, 5, survey}, {0, 7, 2, salesTeam}, {0, 6, 6, byFirstName}}},
    {"sp_changeRecipient", "@PrevRecipientObjectId", "@NewRecipientObjectId", "@NewRecipientObjectIdType", "Recipient",
     {{4, 1, 3, salesHandler}, {4, 2, 5, survey}}},
};

// "asmith" (with its primary call handler) owns and receives what a subscriber can;
// "bjones" owns and receives a handler of its own.
class HandOverTest : public SubscriberServerFixture, public ::testing::WithParamInterface<HandOverCase> {
protected:
    // The handlers inserted here have IsPrimary 0, which keeps them apart from asmith's primary
    // handler; the first test checks that the primary handler keeps asmith.
    HandOverTest()
    {
        asmith = createSubscriber(QStringLiteral("asmith"), QStringLiteral("1001"));
        // asmith holds salesHandler and bjones holds supportHandler, each as both administrator
        // and recipient with type 1.
        for (const auto& [handler, holder] : {std::pair{salesHandler, asmith}, std::pair{supportHandler, bjones}})
            insert("CallHandler", {{"CallHandlerObjectId", handler}, {"IsPrimary", 0},
                                   {"AdministratorObjectId", holder}, {"AdministratorObjectIdType", 1},
                                   {"RecipientObjectId", holder}, {"RecipientObjectIdType", 1}});
        insert("InterviewHandler", {{"InterviewHandlerObjectId", survey}, {"AdministratorObjectId", asmith},
                                    {"RecipientObjectId", asmith}});
        // These two rows set only AdministratorObjectId, so only the owner case reports them.
        insert("SystemDList", {{"SystemDListObjectId", salesTeam}, {"AdministratorObjectId", asmith}});
        insert("NameLookupHandler", {{"NameLookupHandlerObjectId", byFirstName}, {"AdministratorObjectId", asmith}});
    }

    // The case's parameter names are bound at run time, so one body serves both procedures, with
    // asmith always passed as the previous holder.
    db::ResultSet handOver(const QVariant& next, int nextType)
    {
        const HandOverCase& handOver = GetParam();
        return call(QLatin1String(handOver.procedure), {{QLatin1String(handOver.previous), asmith},
                                                        {QLatin1String(handOver.next), next},
                                                        {QLatin1String(handOver.nextType), nextType}});
    }

    // Who holds the role on the object in the table, and as which type.
    QVariantList holderOf(const QString& table, const QString& keyColumn, const QVariant& id)
    {
        // For the owner case on CallHandler this builds "SELECT AdministratorObjectId,
        // AdministratorObjectIdType FROM CallHandler WHERE CallHandlerObjectId = ?"; rows.value(0)
        // gives an empty list when no row matches.
        const QString sql = QStringLiteral("SELECT %1ObjectId, %1ObjectIdType FROM %2 WHERE %3 = ?")
                                .arg(QLatin1String(GetParam().columnPrefix), table, keyColumn);
        return run(sql, {id}).rows.value(0);
    }

    QString asmith;
};

TEST_P(HandOverTest, EveryRoleOfTheSubscriberGoesToTheNewHolder)
{
    const db::ResultSet changed = handOver(newHolder, 2);

    // The rows must match in content and in order.
    EXPECT_EQ(changed.rows, GetParam().reported);
    for (const QVariantList& row : changed.rows) {
        // row[1] is the table id and row[3] the object id; at() throws on an id missing from
        // tableNamed, which fails the test. The key column is the table name plus "ObjectId", e.g.
        // SystemDListObjectId.
        const QString table = tableNamed.at(row[1].toInt());
        EXPECT_EQ(holderOf(table, table + QStringLiteral("ObjectId"), row[3]), (QVariantList{newHolder, 2}))
            << table.toStdString();
    }
    const QString handlers = QStringLiteral("CallHandler");
    const QString handlerKey = QStringLiteral("CallHandlerObjectId");
    // Only the holder id is checked on the primary handler; it must still be asmith after the
    // hand-over.
    EXPECT_EQ(holderOf(handlers, handlerKey, primaryCallHandlerOf(asmith)).value(0), QVariant(asmith));
    // The control handler must keep bjones with type 1.
    EXPECT_EQ(holderOf(handlers, handlerKey, supportHandler), (QVariantList{bjones, 1}));
}

TEST_P(HandOverTest, WithoutANewHolderNothingChanges)
{
    // A null new holder with type 0 should still yield a result set with the four report columns
    // but no rows.
    const db::ResultSet changed = handOver(QVariant(), 0);

    EXPECT_TRUE(changed.hasRows);
    EXPECT_TRUE(changed.rows.isEmpty());
    EXPECT_EQ(columnNames(changed), (QStringList{QStringLiteral("nOperation"), QStringLiteral("nTableId"),
                                                 QStringLiteral("nObjectType"), QStringLiteral("ObjectID")}));
    // The sales handler keeps asmith with type 1.
    EXPECT_EQ(holderOf(QStringLiteral("CallHandler"), QStringLiteral("CallHandlerObjectId"), salesHandler),
              (QVariantList{asmith, 1}));
}

// The name generator gives test names such as
// OwnerAndRecipient/HandOverTest.WithoutANewHolderNothingChanges/sp_ChangeOwner.
INSTANTIATE_TEST_SUITE_P(OwnerAndRecipient, HandOverTest, ::testing::ValuesIn(handOverCases),
                         [](const ::testing::TestParamInfo<HandOverCase>& testInfo) {
                             return std::string(testInfo.param.procedure);
                         });

} // namespace
} // namespace talvo::test
