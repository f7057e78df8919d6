/*
 * Runs the "odbc" driver against a real SQLite database reached through the SQLite ODBC driver,
 * and skips when that library is absent. The fixture registers SQLITE1 with the driver and its
 * ODBC connection text, opens it, builds the schema and inserts one Agency row before each test.
 * The tests cover bound values and typed columns, the driver's error text, a server whose driver
 * cannot load, transactions, writing through row sets and a view, and the procedure catalog. The
 * last test checks ProcedureCall::plan on its own, without any driver.
 */
#include "FailureNumber.h"

#include "platform/Failure.h"
#include "platform/Registry.h"
#include "platform/database/Command.h"
#include "platform/database/Connection.h"
#include "platform/database/OdbcProcedureCall.h"
#include "platform/database/Recordset.h"
#include "platform/database/ServerDirectory.h"
#include "tests/support/TestFolder.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace talvo::db {
namespace {

using test::failureNumberOf;

// The test is skipped, not failed, when the driver library is not at this path.
const QString sqliteDriver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
const QString agencyId = QStringLiteral("{A6E00000-0000-0000-0000-000000000001}");

// A server reached through the SQLite ODBC driver, with a small table, a view keyed
// by name and a trigger that makes the view updatable.
class OdbcDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFile::exists(sqliteDriver))
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        // The database file lives in the test folder, so each test starts from a new schema.
        registerServer(QStringLiteral("SQLITE1"),
                       QStringLiteral("Driver=%1;Database=%2").arg(sqliteDriver, folder.filePath(QStringLiteral("s.db"))));
        connection.open(connectionString(QStringLiteral("SQLITE1")));
        // Run one at a time in this order: the view needs the table and the trigger needs the
        // view.
        for (const QString& statement : {
                 QStringLiteral("CREATE TABLE Agency (AgencyObjectId TEXT PRIMARY KEY, TextName VARCHAR(64), "
                                "Active BIT, Members INTEGER, Created TIMESTAMP)"),
                 QStringLiteral("CREATE VIEW vw_Agency AS SELECT AgencyObjectId, TextName FROM Agency"),
                 QStringLiteral("CREATE TRIGGER vw_Agency_Update INSTEAD OF UPDATE ON vw_Agency BEGIN "
                                "UPDATE Agency SET TextName = NEW.TextName WHERE AgencyObjectId = OLD.AgencyObjectId; "
                                "END"),
             })
            connection.execute(statement);
        // One row, bound through ? markers, so agencyCount() starts at 1.
        connection.execute(QStringLiteral("INSERT INTO Agency VALUES (?, ?, ?, ?, ?)"),
                           {agencyId, QStringLiteral("Nörth"), true, 3, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))});
    }

    // Driver "odbc" picks the ODBC driver and "ODBC Connection" holds the text passed on to it,
    // where the fake server needs only the Driver value.
    static void registerServer(const QString& name, const QString& odbcConnection)
    {
        const QString key = ServerDirectory::serversKey + QLatin1Char('\\') + name;
        platform::Registry::createKey(platform::Hive::LocalMachine, key);
        platform::Registry::writeValue(platform::Hive::LocalMachine, key, QStringLiteral("Driver"),
                                       platform::RegistryValue::text(QStringLiteral("odbc")));
        platform::Registry::writeValue(platform::Hive::LocalMachine, key, QStringLiteral("ODBC Connection"),
                                       platform::RegistryValue::text(odbcConnection));
    }

    static QString connectionString(const QString& server)
    {
        return QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
                              "Initial Catalog=TalvoDb;Data Source=") +
               server;
    }

    int agencyCount()
    {
        // The first field of the first row of the count query.
        return connection.execute(QStringLiteral("SELECT COUNT(*) AS n FROM Agency")).fields().item(0).value().toInt();
    }

    talvo::test::TestFolder folder;
    Connection connection;
};

TEST_F(OdbcDriverTest, RunsStatementsWithBoundValuesAndReadsTypedColumns)
{
    // Members > 2 matches the single row with 3; Active comes back typed as Boolean and Members as
    // Integer, and field names match regardless of case.
    const Recordset rows = connection.execute(
        QStringLiteral("SELECT AgencyObjectId, TextName, Active, Members, Created FROM Agency WHERE TextName = ? "
                       "AND Members > ?"),
        {QStringLiteral("Nörth"), 2});
    ASSERT_EQ(rows.state(), ObjectState::Open);
    const Fields fields = rows.fields();
    EXPECT_EQ(fields.item(QStringLiteral("agencyobjectid")).value(), agencyId);
    EXPECT_EQ(fields.item(QStringLiteral("TextName")).value(), QStringLiteral("Nörth"));
    EXPECT_EQ(fields.item(QStringLiteral("Active")).type(), DataType::Boolean);
    EXPECT_EQ(fields.item(QStringLiteral("Active")).value(), true);
    EXPECT_EQ(fields.item(QStringLiteral("Members")).type(), DataType::Integer);
    EXPECT_EQ(fields.item(QStringLiteral("Members")).value(), 3);
    EXPECT_EQ(fields.item(QStringLiteral("Created")).value(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));

    // 6001 characters ending in a non-ASCII one, bound and read back unchanged.
    const QString longText = QString(6000, QLatin1Char('x')) + QStringLiteral("é");
    EXPECT_EQ(connection.execute(QStringLiteral("SELECT ? AS Echo"), {longText}).fields().item(0).value(), longText);

    // A null QVariant binds as SQL NULL and reads back null.
    connection.execute(QStringLiteral("UPDATE Agency SET TextName = ? WHERE AgencyObjectId = ?"), {QVariant(), agencyId});
    EXPECT_TRUE(connection.execute(QStringLiteral("SELECT TextName FROM Agency")).fields().item(0).value().isNull());
    // A query that matches nothing is at eof at once.
    EXPECT_TRUE(connection.execute(QStringLiteral("SELECT * FROM Agency WHERE Members > 10")).eof());
}

TEST_F(OdbcDriverTest, ReportsAFailedStatementWithTheDriversText)
{
    // No table or view named vw_Rule exists in this database.
    EXPECT_EQ(failureNumberOf([&] { connection.execute(QStringLiteral("SELECT * FROM vw_Rule")); }),
              ErrorNumber::ErrorsInCommand);
    ASSERT_FALSE(connection.errors().isEmpty());
    const Error error = connection.errors().first();
    EXPECT_EQ(error.number, ErrorNumber::ErrorsInCommand);
    EXPECT_TRUE(error.description.contains(QLatin1String("no such table"))) << error.description.toStdString();
    EXPECT_FALSE(error.sqlState.isEmpty());
}

TEST_F(OdbcDriverTest, FailsToReachAServerItHasNoDriverFor)
{
    // A driver library that does not exist fails the open with Fail, leaves the connection closed
    // and still records a non-empty sqlState.
    registerServer(QStringLiteral("GONE"), QStringLiteral("Driver=/nonexistent/libnothing.so;Database=x"));
    Connection gone;
    EXPECT_EQ(failureNumberOf([&] { gone.open(connectionString(QStringLiteral("GONE"))); }), ErrorNumber::Fail);
    EXPECT_EQ(gone.state(), ObjectState::Closed);
    ASSERT_FALSE(gone.errors().isEmpty());
    EXPECT_FALSE(gone.errors().first().sqlState.isEmpty());
}

TEST_F(OdbcDriverTest, RollbackDiscardsAndCommitKeepsTheWork)
{
    const QString insert = QStringLiteral("INSERT INTO Agency (AgencyObjectId, TextName) VALUES (?, ?)");
    connection.beginTrans();
    connection.execute(insert, {QStringLiteral("{A6E00000-0000-0000-0000-000000000002}"), QStringLiteral("South")});
    // The insert is visible inside the transaction until rollback removes it.
    EXPECT_EQ(agencyCount(), 2);
    connection.rollbackTrans();
    EXPECT_EQ(agencyCount(), 1);

    connection.beginTrans();
    connection.execute(insert, {QStringLiteral("{A6E00000-0000-0000-0000-000000000003}"), QStringLiteral("West")});
    connection.commitTrans();
    EXPECT_EQ(agencyCount(), 2);
    // Committing with no transaction open fails with ErrorsInCommand.
    EXPECT_EQ(failureNumberOf([&] { connection.commitTrans(); }), ErrorNumber::ErrorsInCommand);
}

// Changes go through Recordsets: the first Agency row is renamed and a row added, then the view's
// row is renamed through its INSTEAD OF trigger, and a forward-only row set deletes the added row.
// The sorted read shows the view's rename replaced the first one.
TEST_F(OdbcDriverTest, WritesThroughAnUpdatableRowSet)
{
    Recordset rows;
    rows.open(QStringLiteral("SELECT * FROM Agency"), connection, CursorType::Keyset, LockType::Optimistic);
    rows.fields().item(QStringLiteral("TextName")).setValue(QStringLiteral("North"));
    rows.update();
    rows.addNew();
    // The new id is written lower case and without braces.
    rows.fields().item(QStringLiteral("AgencyObjectId")).setValue(QStringLiteral("a6e00000-0000-0000-0000-000000000009"));
    rows.fields().item(QStringLiteral("TextName")).setValue(QStringLiteral("East"));
    rows.update();
    rows.close();

    Recordset view;
    // The last argument binds agencyId to the ? marker.
    view.open(QStringLiteral("SELECT * FROM vw_Agency WHERE AgencyObjectId = ?"), connection, CursorType::Keyset,
              LockType::Optimistic, {agencyId});
    view.fields().item(QStringLiteral("TextName")).setValue(QStringLiteral("North (view)"));
    view.update();

    const Recordset check = connection.execute(QStringLiteral("SELECT AgencyObjectId, TextName FROM Agency ORDER BY TextName"));
    Recordset all = check;
    QStringList names;
    for (; !all.eof(); all.moveNext())
        names.append(all.fields().item(QStringLiteral("TextName")).value().toString());
    EXPECT_EQ(names, (QStringList{QStringLiteral("East"), QStringLiteral("North (view)")}));

    Recordset removal;
    removal.open(QStringLiteral("SELECT * FROM Agency WHERE TextName = 'East'"), connection, CursorType::ForwardOnly,
                 LockType::Optimistic);
    // Deletes the current row, the only one the query matched, leaving the original agency.
    removal.deleteCurrent();
    EXPECT_EQ(agencyCount(), 1);
}

TEST_F(OdbcDriverTest, AsksTheCatalogForProcedures)
{
    EXPECT_TRUE(connection.procedureNames().isEmpty()); // SQLite has none
    Command command;
    command.setActiveConnection(connection);
    command.setCommandText(QStringLiteral("sp_CreateSubscriber"));
    command.setCommandType(CommandType::StoredProc);
    // The refresh asks the catalog, finds no such procedure and fails with ErrorsInCommand,
    // recording the message checked below.
    EXPECT_EQ(failureNumberOf([&] { command.parameters().refresh(); }), ErrorNumber::ErrorsInCommand);
    EXPECT_EQ(connection.errors().first().description,
              QStringLiteral("Could not find stored procedure 'sp_CreateSubscriber'."));
}

// ProcedureCall::plan builds the ODBC call text and one marker per declared parameter, the return
// value first. Named arguments are matched regardless of case (@directorysync reaches
// @DirectorySync) and placed at their parameter's position; parameters given no argument keep an
// empty value, as @DtmfAccessId and @templateAlias do here.
TEST(OdbcProcedureCallTest, PutsEachNamedArgumentAtItsParametersPlace)
{
    const QList<ParameterInfo> declared{
        {QStringLiteral("@RETURN_VALUE"), DataType::Integer, ParameterDirection::ReturnValue, 4, false},
        {QStringLiteral("@Alias"), DataType::VarWChar, ParameterDirection::Input, 64, false},
        {QStringLiteral("@DtmfAccessId"), DataType::VarWChar, ParameterDirection::Input, 40, false},
        {QStringLiteral("@templateAlias"), DataType::VarWChar, ParameterDirection::Input, 64, true},
        {QStringLiteral("@DirectorySync"), DataType::Boolean, ParameterDirection::Input, 1, true},
    };
    const odbc::ProcedureCall call = odbc::ProcedureCall::plan(
        QStringLiteral("dbo.sp_CreateSubscriber"), declared,
        {{QStringLiteral("@directorysync"), true}, {QStringLiteral("@Alias"), QStringLiteral("asmith")}});

    EXPECT_EQ(call.text, QStringLiteral("{? = call dbo.sp_CreateSubscriber(?, ?, ?, ?)}"));
    ASSERT_EQ(call.markers.size(), 5);
    EXPECT_EQ(call.markers.at(0).parameter.direction, ParameterDirection::ReturnValue);
    EXPECT_EQ(call.markers.at(1).value, QVariant(QStringLiteral("asmith")));
    EXPECT_FALSE(call.markers.at(2).value); // the default
    EXPECT_FALSE(call.markers.at(3).value);
    EXPECT_EQ(call.markers.at(4).value, QVariant(true));

    // With no arguments the call text has no parameter list.
    EXPECT_EQ(odbc::ProcedureCall::plan(QStringLiteral("sp_CreateSubscriber"), declared, {}).text,
              QStringLiteral("{? = call sp_CreateSubscriber}"));
    // Names holding a semicolon or parentheses are refused with a Failure.
    for (const QString& name : {QStringLiteral("sp_x; DROP TABLE Agency"), QStringLiteral("sp_x(1)")})
        EXPECT_THROW(odbc::ProcedureCall::plan(name, declared, {}), Failure);
    // An argument that names no declared parameter is refused.
    EXPECT_THROW(odbc::ProcedureCall::plan(QStringLiteral("sp_CreateSubscriber"), declared,
                                           {{QStringLiteral("@Missing"), 1}}),
                 Failure);
}

} // namespace
} // namespace talvo::db
