/*
 * Checks the schema a new server database is created with. The tests cover the recorded server
 * name, the number of tables and views, the key column known for each, one type per column name,
 * the column lists of chosen views, and the declared types and sizes of columns. They also cover
 * GUID checks and generation, and what views show or let be written through them. Every test
 * starts from the fixture's empty database and adds only the rows it needs, mostly keyed by the
 * two fixed GUIDs below. Views are checked by reading, inserting, updating or deleting through
 * them and then reading the tables underneath.
 */
#include "tests/server/embedded/EmbeddedServerFixture.h"

#include "tests/support/FakeClock.h"

#include <QRegularExpression>

namespace talvo::test {
namespace {

using ServerSchemaTest = EmbeddedServerFixture;

const QString guidA = QStringLiteral("{8F3A1C22-5B6D-4E7F-9A01-23456789ABCD}");
const QString guidB = QStringLiteral("{11111111-2222-3333-4444-555555555555}");

TEST_F(ServerSchemaTest, NewDatabaseKnowsItsServerAndRefusesToBeMadeTwice)
{
    // The new database records its server name under @ServerName.
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT Value FROM TalvoSetupParameters WHERE Name = '@ServerName'")),
              QVariantList{serverName});
    // Creating the database again on the same path fails with Fail.
    EXPECT_EQ(failureNumberOf([&] { server::createServerDatabase(databasePath(), serverName); }),
              db::ErrorNumber::Fail);
}

// Every object can be read, and the key column recorded for it is one of its columns.
TEST_F(ServerSchemaTest, EveryTableAndViewHasItsKeyAmongItsColumns)
{
    // Lists the objects of one type from SQLite's catalogue, leaving out names that the pattern
    // matches.
    const QString objectsOfType =
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = '%1' AND name NOT LIKE '[_]StandIn%'");
    const QVariantList tables = firstColumn(objectsOfType.arg(QLatin1String("table")));
    const QVariantList views = firstColumn(objectsOfType.arg(QLatin1String("view")));
    // The counts pin down the schema: adding or dropping a table or view means changing them here.
    EXPECT_EQ(tables.size(), 28);
    EXPECT_EQ(views.size(), 26);
    // These views have no key column, and keyColumnOf must report none for them.
    const QStringList readOnlyWithoutKey = {QStringLiteral("vw_DefaultDlistMembership"),
                                            QStringLiteral("vw_NotificationDevice"),
                                            QStringLiteral("vw_PersonalDListMember"), QStringLiteral("vw_DtmfAccessId")};
    for (const QVariant& object : tables + views) {
        const QString name = object.toString();
        // Each object must also be readable with SELECT *.
        const QStringList columns = columnNames(run(QStringLiteral("SELECT * FROM %1").arg(name)));
        const std::optional<QString> key = session->keyColumnOf(name);
        if (readOnlyWithoutKey.contains(name)) {
            EXPECT_FALSE(key) << name.toStdString();
            continue;
        }
        ASSERT_TRUE(key) << name.toStdString();
        // The recorded key must name one of the object's columns, in any case.
        EXPECT_TRUE(columns.contains(*key, Qt::CaseInsensitive)) << name.toStdString();
    }
}

// The translator keeps one type per column name, so a name must mean the same type in
// every table and view.
TEST_F(ServerSchemaTest, EachColumnNameHasOneTypeEverywhere)
{
    const db::ResultSet columns = run(QStringLiteral(
        "SELECT c.name, c.type FROM sqlite_master o, pragma_table_info(o.name) c WHERE o.type IN ('table', 'view')"));
    // Strips lengths, so NVARCHAR(50) and NVARCHAR(256) both count as NVARCHAR.
    static const QRegularExpression length(QStringLiteral(R"(\(\d+\))"));
    QHash<QString, QString> typeOf;
    for (const QList<QVariant>& column : columns.rows) {
        // Names are compared in lower case, while types are compared as written.
        const QString name = column[0].toString().toLower();
        const QString type = column[1].toString().remove(length);
        // On the first sighting of a name, value() returns the current type, so only a later,
        // different type fails.
        EXPECT_EQ(typeOf.value(name, type), type) << name.toStdString();
        typeOf.insert(name, type);
    }
}

TEST_F(ServerSchemaTest, KeyColumnsAreFoundWithoutRegardToCase)
{
    // A lower-case table name still finds its key.
    EXPECT_EQ(session->keyColumnOf(QStringLiteral("globalsubscriber")), QStringLiteral("SubscriberObjectId"));
    EXPECT_EQ(session->keyColumnOf(QStringLiteral("VW_NOTIFICATIONRULE")), QStringLiteral("NotificationRuleObjectId"));
    // An unknown object has no key, and asking for one raises no error.
    EXPECT_EQ(session->keyColumnOf(QStringLiteral("NoSuchTable")), std::nullopt);
}

// One case of the view test: a view and the columns that SELECT * must list for it, in order.
struct ViewColumns {
    const char* view;
    QStringList columns;
};

class ServerViewColumnsTest : public EmbeddedServerFixture, public ::testing::WithParamInterface<ViewColumns> {};

TEST_P(ServerViewColumnsTest, SelectStarListsTheColumnsInOrder)
{
    EXPECT_EQ(columnNames(run(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(GetParam().view)))),
              GetParam().columns);
}

// Each case is named after its view, so a failure names the view.
INSTANTIATE_TEST_SUITE_P(
    Views, ServerViewColumnsTest,
    ::testing::Values(
        ViewColumns{"vw_Subscriber_Global",
                    {"Alias", "DisplayName", "FirstName", "LastName", "DtmfAccessId", "SubscriberType", "RemoteAddress",
                     "RemoteNodeId", "LegacyMailbox", "DirectoryId", "SubscriberObjectId", "LocationObjectId"}},
        ViewColumns{"vw_Location",
                    {"LocationObjectId", "Alias", "TextName", "DtmfAccessId", "DialingDomainName", "HomeServer",
                     "Undeletable"}},
        ViewColumns{"vw_Location_Global",
                    {"LocationObjectId", "Alias", "DtmfAccessId", "TextName", "DirectoryId", "DialingDomainName",
                     "HomeServer", "DestinationType", "RemoteNodeId", "Undeletable"}},
        ViewColumns{"vw_Callhandler_NonPrimary", {"CallhandlerObjectId", "TextName", "LocationObjectId", "DtmfAccessId"}},
        ViewColumns{"vw_DistributionList",
                    {"SystemDListObjectId", "Alias", "DisplayName", "DtmfAccessId", "DirectoryId", "LocationObjectId",
                     "AdministratorObjectId"}},
        ViewColumns{"vw_MenuEntry",
                    {"MenuEntryObjectId", "ParentObjectId", "Alias", "Locked", "Action", "ConversationName",
                     "DestinationObjectId", "DestinationObjectIdType"}},
        ViewColumns{"vw_PersonalDListMember",
                    {"ParentObjectId", "ObjectId", "ObjectType", "ParentAlias", "ParentObjectIdType", "Uid",
                     "DisplayName", "Alias"}},
        ViewColumns{"vw_DtmfAccessId", {"DtmfAccessId", "ParentObjectId", "ParentObjectIdType", "IsPrimaryId"}},
        ViewColumns{"vw_Cos",
                    {"CosObjectId", "Alias", "TextName", "Uid", "Undeletable", "ListInDirectoryStatus", "MaxMsgLen",
                     "MaxGreetingLen", "CanRecordName"}},
        ViewColumns{"vw_Agency", {"AgencyObjectId", "TextName", "AdministratorCOSObjectId", "ClientCOSObjectId"}},
        ViewColumns{"vw_Rule",
                    {"RoutingRuleObjectId", "DisplayName", "Action", "ActionObjectHeader", "ActionObjectType",
                     "ActionObjectId"}}),
    [](const ::testing::TestParamInfo<ViewColumns>& testInfo) { return std::string(testInfo.param.view); });

TEST_F(ServerSchemaTest, ColumnsCarryTheirDeclaredTypes)
{
    // The test expects the Timestamp that the insert fills in to equal the fake clock's time.
    FakeClock clock;
    run(QStringLiteral("INSERT INTO DirectorySyncTicket (Ticket) VALUES (?)"), {guidA});
    run(QStringLiteral("INSERT INTO GlobalLocation (Alias, Undeletable) VALUES ('default', 1)"));

    const db::ResultSet ticket = run(QStringLiteral(
        "SELECT DirectorySyncTicketObjectId, Ticket, Result, ResultString, Timestamp FROM DirectorySyncTicket"));
    // The type and defined size expected for each selected column, in order.
    const QList<std::pair<db::DataType, int>> expected = {{db::DataType::Guid, 16},
                                                          {db::DataType::Guid, 16},
                                                          {db::DataType::Integer, 4},
                                                          {db::DataType::VarWChar, 1024},
                                                          {db::DataType::DBTimeStamp, 16}};
    ASSERT_EQ(ticket.columns.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ticket.columns[i].type, expected[i].first) << i;
        EXPECT_EQ(ticket.columns[i].definedSize, expected[i].second) << i;
    }
    ASSERT_EQ(ticket.rows.size(), 1);
    // A generated id is 38 characters long: the 36 of the GUID plus two braces.
    EXPECT_EQ(ticket.rows[0][0].toString().size(), 38);
    EXPECT_EQ(ticket.rows[0][4], QVariant(clock.now()));

    // The view shows Undeletable as Boolean, so the stored 1 reads as true; COUNT(*) reads as
    // Integer.
    const db::ResultSet location = run(QStringLiteral("SELECT Undeletable, COUNT(*) AS n FROM vw_Location_Global"));
    EXPECT_EQ(location.columns[0].type, db::DataType::Boolean);
    EXPECT_EQ(location.rows[0][0], QVariant(true));
    EXPECT_EQ(location.columns[1].type, db::DataType::Integer);
}

TEST_F(ServerSchemaTest, GuidColumnsRefuseNonGuidTextButCompareWithItWithoutError)
{
    // Empty text, free text and a GUID missing its last group are each refused in a GUID column.
    for (const char* value : {"", "not a guid", "{8F3A1C22-5B6D-4E7F-9A01}"})
        EXPECT_EQ(failureNumberOf([&] {
                      run(QStringLiteral("INSERT INTO Agency (TextName, AdministratorCOSObjectId) VALUES ('North', '%1')")
                              .arg(QLatin1String(value)));
                  }),
                  db::ErrorNumber::ErrorsInCommand)
            << value;

    // The id is given without braces and in lower case, and it is stored as the braced, upper-case
    // guidA.
    run(QStringLiteral("INSERT INTO Agency (AgencyObjectId, TextName) VALUES (?, 'North')"),
        {guidA.mid(1, 36).toLower()});
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT AgencyObjectId FROM Agency")), QVariantList{guidA});
    // Comparing with a lower-case braced GUID still finds the row.
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT TextName FROM Agency WHERE AgencyObjectId = ?"), {guidA.toLower()}),
              QVariantList{QStringLiteral("North")});
    // Comparing a GUID column with '' gives no rows rather than an error.
    EXPECT_TRUE(run(QStringLiteral("SELECT TextName FROM Agency WHERE AgencyObjectId = ''")).rows.isEmpty());
}

TEST_F(ServerSchemaTest, KeysLeftOutGetANewGuid)
{
    // No SubscriberObjectId is given, and the text values '1' are stored as Boolean true and
    // Integer 1.
    run(QStringLiteral("INSERT INTO GlobalSubscriber (Alias, IsSubscriber, SubscriberType) VALUES ('a', '1', '1') "));
    const db::ResultSet row = run(QStringLiteral("SELECT SubscriberObjectId, IsSubscriber, SubscriberType FROM GlobalSubscriber"));
    ASSERT_EQ(row.rows.size(), 1);
    // The generated key is braced, upper-case hex with dashes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F-]{36}\\}$")).match(row.rows[0][0].toString()).hasMatch());
    EXPECT_EQ(row.rows[0][1], QVariant(true));
    EXPECT_EQ(row.rows[0][2], QVariant(1));
}

TEST_F(ServerSchemaTest, OwnLocationsAndPrimaryHandlersShowTheRightExtension)
{
    run(QStringLiteral("INSERT INTO GlobalLocation (LocationObjectId, Alias, HomeServer) VALUES (?, 'default', 'talvo1')"),
        {guidA});
    run(QStringLiteral("INSERT INTO GlobalLocation (Alias, HomeServer) VALUES ('default', 'TALVO2')"));
    // Extension 100 is the first location's primary extension; 1001 and 1901 belong to guidB, one
    // primary and one not.
    run(QStringLiteral("INSERT INTO DtmfAccessId (DtmfAccessId, ParentObjectId, ParentObjectIdType, IsPrimaryId) "
                       "VALUES ('100', ?, 9, 1), ('1001', ?, 1, 1), ('1901', ?, 1, 0)"),
        {guidA, guidB, guidB});
    run(QStringLiteral("INSERT INTO CallHandler (Alias, IsPrimary, AdministratorObjectId) VALUES ('asmith', 1, ?)"),
        {guidB});

    // The location view shows only extension 100.
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT DtmfAccessId FROM vw_Location")), QVariantList{QStringLiteral("100")});
    // The handler view shows the primary extension 1001, not 1901.
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT DtmfAccessId FROM vw_CallHandler")), QVariantList{QStringLiteral("1001")});
    // The only handler is primary, so the non-primary view is empty.
    EXPECT_TRUE(run(QStringLiteral("SELECT * FROM vw_Callhandler_NonPrimary")).rows.isEmpty());
}

TEST_F(ServerSchemaTest, StreamPathIsTheOneSubscriberColumnWrittenThroughItsView)
{
    run(QStringLiteral("INSERT INTO Subscriber (SubscriberObjectId, Alias) VALUES (?, 'asmith')"), {guidA});

    // The id is matched in lower case, and the update changes one row.
    const db::ResultSet update = run(QStringLiteral(
        "UPDATE vw_Subscriber SET StreamPath = N'Streams\\a.wav' WHERE SubscriberObjectId = '%1'").arg(guidA.toLower()));
    EXPECT_EQ(update.rowsAffected, 1);
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT StreamPath FROM Subscriber")), QVariantList{QStringLiteral("Streams\\a.wav")});
    // Writing any other column through the view is refused.
    EXPECT_EQ(failureNumberOf([&] { run(QStringLiteral("UPDATE vw_Subscriber SET Alias = 'x'")); }),
              db::ErrorNumber::ErrorsInCommand);
}

TEST_F(ServerSchemaTest, DeletingAnInterviewHandlerThroughItsViewTakesItsExtensions)
{
    run(QStringLiteral("INSERT INTO InterviewHandler (InterviewHandlerObjectId, Alias) VALUES (?, 'surveyih'), (?, 'other')"),
        {guidA, guidB});
    run(QStringLiteral("INSERT INTO DtmfAccessId (DtmfAccessId, ParentObjectId, IsPrimaryId) VALUES ('600', ?, 1), ('601', ?, 1)"),
        {guidA, guidB});

    // Deleting through the view removes the handler and its extension 600, but leaves the other
    // handler and 601.
    run(QStringLiteral("DELETE FROM vw_InterviewHandler WHERE InterviewHandlerObjectId = '%1'").arg(guidA));
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT Alias FROM InterviewHandler")), QVariantList{QStringLiteral("other")});
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT DtmfAccessId FROM DtmfAccessId")), QVariantList{QStringLiteral("601")});
}

TEST_F(ServerSchemaTest, InsertingThroughTheCosViewFillsItsId)
{
    // No CosObjectId is given, so one is generated.
    run(QStringLiteral("INSERT INTO vw_Cos (Alias, TextName, MaxMsgLen) VALUES ('northadmin', 'North Admin', 300)"));
    run(QStringLiteral("INSERT INTO vw_Cos (CosObjectId, Alias) VALUES (?, 'given')"), {guidA});

    // Ordered by Alias, 'given' comes before 'northadmin', so row 0 keeps guidA and row 1 has the
    // 38-character generated id and MaxMsgLen 300.
    const db::ResultSet rows = run(QStringLiteral("SELECT CosObjectId, Alias, MaxMsgLen FROM Cos ORDER BY Alias"));
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0][0], QVariant(guidA));
    EXPECT_EQ(rows.rows[1][0].toString().size(), 38);
    EXPECT_EQ(rows.rows[1][2], QVariant(300));
}

} // namespace
} // namespace talvo::test
