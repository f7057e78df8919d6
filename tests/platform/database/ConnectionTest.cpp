/*
 * Checks Connection against FakeServer: opening by the Data Source name, the Errors list after
 * each operation, passing transactions to the session, and procedureNames. Every connection that
 * opens goes to FAKE1 as the fixture registers it; fakeServer takes the server name in place of
 * %1.
 */
#include "FailureNumber.h"
#include "FakeServer.h"

#include "platform/database/Recordset.h"

namespace talvo::db::test {
namespace {

const QString fakeServer =
    QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=TalvoDb;"
                   "Data Source=%1");

class ConnectionTest : public FakeServerTest {};

TEST_F(ConnectionTest, OpensTheServerTheConnectionStringNames)
{
    server->warnings = {{0, QStringLiteral("Changed database context to 'TalvoDb'."), QStringLiteral("01000"), 5701}};
    Connection connection;
    // The lower-case name still finds FAKE1, and serverName gives it back as written.
    connection.open(fakeServer.arg(QStringLiteral("fake1")));
    EXPECT_EQ(connection.state(), ObjectState::Open);
    EXPECT_EQ(connection.serverName(), QStringLiteral("fake1"));
    // The login warning is kept as the connection's one error entry.
    ASSERT_EQ(connection.errors().size(), 1);
    EXPECT_EQ(connection.errors().first().sqlState, QStringLiteral("01000"));
    EXPECT_EQ(connection.errors().first().nativeError, 5701);

    // Opening again while open fails with ObjectOpen, whatever the case of the name.
    EXPECT_EQ(failureNumberOf([&] { connection.open(fakeServer.arg(QStringLiteral("FAKE1"))); }),
              ErrorNumber::ObjectOpen);
    const Connection copy = connection;
    connection.close();
    // The copy sees the close, so copies of a Connection share one state.
    EXPECT_EQ(copy.state(), ObjectState::Closed);
    EXPECT_EQ(failureNumberOf([&] { connection.close(); }), ErrorNumber::ObjectClosed);
    EXPECT_EQ(failureNumberOf([&] { connection.execute(QStringLiteral("SELECT 1")); }), ErrorNumber::ObjectClosed);
}

TEST_F(ConnectionTest, ReportsServersItCannotReachInItsErrors)
{
    const QString key = ServerDirectory::serversKey + QStringLiteral("\\ODD");
    platform::Registry::createKey(platform::Hive::LocalMachine, key);
    platform::Registry::writeValue(platform::Hive::LocalMachine, key, QStringLiteral("Driver"),
                                   platform::RegistryValue::text(QStringLiteral("nosuchdriver")));
    server->refusesLogin = true;
    // ODD names a driver that is not registered, "bad;name" leaves a part with no '=' and so fails
    // to parse, the third names no server, and only FAKE1 reaches FakeDriver, where refusesLogin
    // gives LoginRefused. Each failure leaves the connection closed with exactly one error of the
    // same number.
    const QList<std::pair<QString, int>> cases{
        {fakeServer.arg(QStringLiteral("ODD")), ErrorNumber::Fail},
        {fakeServer.arg(QStringLiteral("bad;name")), ErrorNumber::Fail},
        {QStringLiteral("Provider=SQLOLEDB.1;Initial Catalog=TalvoDb"), ErrorNumber::Fail},
        {fakeServer.arg(QStringLiteral("FAKE1")), ErrorNumber::LoginRefused},
    };
    for (const auto& [text, number] : cases) {
        SCOPED_TRACE(text.toStdString());
        Connection connection;
        EXPECT_EQ(failureNumberOf([&] { connection.open(text); }), number);
        EXPECT_EQ(connection.state(), ObjectState::Closed);
        ASSERT_EQ(connection.errors().size(), 1);
        EXPECT_EQ(connection.errors().first().number, number);
    }
}

TEST_F(ConnectionTest, KeepsTheErrorsOfTheLastOperationOnly)
{
    Connection connection = openConnection();
    // The next session call throws the ServerFailure built by failNextCall, with sqlState 42000,
    // native error 7 and source FAKE1, as checked below.
    server->failNextCall(ErrorNumber::ErrorsInCommand, QStringLiteral("Invalid object name 'vw_Rule'."));
    EXPECT_EQ(failureNumberOf([&] { connection.execute(QStringLiteral("SELECT * FROM [vw_Rule]")); }),
              ErrorNumber::ErrorsInCommand);
    ASSERT_EQ(connection.errors().size(), 1);
    const Error error = connection.errors().first();
    EXPECT_EQ(error.number, ErrorNumber::ErrorsInCommand);
    EXPECT_EQ(error.description, QStringLiteral("Invalid object name 'vw_Rule'."));
    EXPECT_EQ(error.sqlState, QStringLiteral("42000"));
    EXPECT_EQ(error.nativeError, 7);
    EXPECT_EQ(error.source, QStringLiteral("FAKE1"));

    // A successful operation replaces the list, and with no warnings scripted it is empty.
    connection.execute(QStringLiteral("SELECT 1"));
    EXPECT_TRUE(connection.errors().isEmpty());
}

TEST_F(ConnectionTest, PassesTransactionsOnAndRollsBackAnOpenOneWhenClosed)
{
    Connection connection = openConnection();
    connection.beginTrans();
    connection.commitTrans();
    connection.beginTrans();
    connection.rollbackTrans();
    // A transaction still open at close is rolled back, which adds the final rollback.
    connection.beginTrans();
    connection.close();
    EXPECT_EQ(server->transactions,
              (QStringList{QStringLiteral("begin"), QStringLiteral("commit"), QStringLiteral("begin"),
                           QStringLiteral("rollback"), QStringLiteral("begin"), QStringLiteral("rollback")}));

    // Procedures come from the server's map; a new connection, opened after the first is closed,
    // lists the single lower-case key.
    server->procedures.insert(QStringLiteral("sp_predeleteobject"), {});
    Connection second = openConnection();
    EXPECT_EQ(second.procedureNames(), QStringList{QStringLiteral("sp_predeleteobject")});
}

} // namespace
} // namespace talvo::db::test
