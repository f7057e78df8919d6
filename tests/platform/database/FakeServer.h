/*
 * Lets database tests run without a real server. FakeServerTest registers FAKE1 with driver "fake"
 * and adds a FakeDriver to DriverRegistry; FakeDriver::open gives each connection a FakeSession,
 * and the fixture, driver and sessions all share one FakeServer through shared_ptr. Tests set its
 * fields before an operation and read its journals after. Each session call except messages()
 * starts with answer(), which clears the last messages, runs and consumes any pending failure,
 * then takes the scripted warnings.
 */
#pragma once

#include "platform/Registry.h"
#include "platform/database/Connection.h"
#include "platform/database/Driver.h"
#include "platform/database/ServerDirectory.h"
#include "platform/database/ServerFailure.h"
#include "tests/support/TestFolder.h"

#include <QHash>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace talvo::db::test {

// A server the tests script: what its statements return, its procedures and keys,
// and a journal of what it was asked.
struct FakeServer {
    // One journal entry per execute: the SQL and its bound values.
    struct Statement {
        QString sql;
        QList<QVariant> values;
    };
    struct Call {
        QString procedure;
        QList<ArgumentValue> arguments;
    };

    ResultSet rows;                                 // what every SELECT returns
    QHash<QString, QString> keyColumns;             // by lower-case table or view
    QHash<QString, QList<ParameterInfo>> procedures; // by lower-case name
    // Returned whole by every callProcedure.
    ProcedureResult procedureResult;
    QList<ServerMessage> warnings;                  // sent along with every success
    std::function<void()> failure;                  // when set, the next call runs it (and it throws)
    // Read only by FakeDriver::open, so it refuses new logins and leaves sessions already open
    // alone.
    bool refusesLogin = false;

    // Journals appended only after answer() returns, so a call that fails leaves no entry.
    QList<Statement> statements;
    QList<Call> calls;
    QStringList transactions;

    void failNextCall(int number, const QString& text, const QString& sqlState = QStringLiteral("42000"))
    {
        // Captures by copy; the one message carries native error 7 and the source is always FAKE1,
        // which ConnectionTest checks.
        failure = [=] { throw ServerFailure(number, {{number, text, sqlState, 7}}, QStringLiteral("FAKE1")); };
    }
};

class FakeSession final : public Session {
public:
    // A new session carries the warnings of its login.
    explicit FakeSession(std::shared_ptr<FakeServer> server)
        : m_server(std::move(server)), m_messages(m_server->warnings)
    {
    }

    ResultSet execute(const QString& sql, const QList<QVariant>& values) override
    {
        answer();
        m_server->statements.append({sql, values});
        // A prefix test that ignores case; any other statement gets a result with no rows.
        if (sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            return m_server->rows;
        return ResultSet{false, {}, {}, 1};
    }
    QList<ParameterInfo> describeProcedure(const QString& name) override
    {
        answer();
        const auto found = m_server->procedures.constFind(name.toLower());
        if (found == m_server->procedures.constEnd())
            throw Failure(ErrorNumber::ErrorsInCommand, QStringLiteral("Could not find stored procedure '%1'.").arg(name));
        return *found;
    }
    ProcedureResult callProcedure(const QString& name, const QList<ArgumentValue>& arguments) override
    {
        answer();
        m_server->calls.append({name, arguments});
        return m_server->procedureResult;
    }
    QStringList procedureNames() override
    {
        answer();
        // Keys are the lower-case names, in QHash order.
        return m_server->procedures.keys();
    }
    std::optional<QString> keyColumnOf(const QString& tableOrView) override
    {
        answer();
        const auto found = m_server->keyColumns.constFind(tableOrView.toLower());
        return found == m_server->keyColumns.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    void beginTransaction() override { journal(QStringLiteral("begin")); }
    void commitTransaction() override { journal(QStringLiteral("commit")); }
    void rollbackTransaction() override { journal(QStringLiteral("rollback")); }
    QList<ServerMessage> messages() const override { return m_messages; }

private:
    // Messages are cleared first so a failing call reports only its failure; std::exchange empties
    // failure before running it, so a scripted failure fires once even though it throws. On
    // success the warnings become this call's messages.
    void answer()
    {
        m_messages.clear();
        if (const auto failure = std::exchange(m_server->failure, nullptr))
            failure();
        m_messages = m_server->warnings;
    }
    void journal(const QString& step)
    {
        answer();
        m_server->transactions.append(step);
    }

    std::shared_ptr<FakeServer> m_server;
    QList<ServerMessage> m_messages;
};

class FakeDriver final : public Driver {
public:
    explicit FakeDriver(std::shared_ptr<FakeServer> server) : m_server(std::move(server)) {}

    // The target is ignored, so every server name that resolves to this driver opens the same
    // fake.
    std::unique_ptr<Session> open(const ServerTarget&) override
    {
        if (m_server->refusesLogin)
            throw Failure(ErrorNumber::LoginRefused, QStringLiteral("Login failed."));
        return std::make_unique<FakeSession>(m_server);
    }

private:
    std::shared_ptr<FakeServer> m_server;
};

// A test's own registry with the fake server FAKE1 registered under the driver "fake".
class FakeServerTest : public ::testing::Test {
protected:
    FakeServerTest()
    {
        // server is a member initialised before the constructor body runs, so the driver receives
        // this test's own FakeServer.
        const QString key = ServerDirectory::serversKey + QStringLiteral("\\FAKE1");
        platform::Registry::createKey(platform::Hive::LocalMachine, key);
        platform::Registry::writeValue(platform::Hive::LocalMachine, key, QStringLiteral("Driver"),
                                       platform::RegistryValue::text(QStringLiteral("fake")));
        DriverRegistry::add(QStringLiteral("fake"), std::make_shared<FakeDriver>(server));
    }

    Connection openConnection()
    {
        Connection connection;
        connection.open(QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
                                       "Initial Catalog=TalvoDb;Data Source=FAKE1"));
        return connection;
    }

    // Rows of the columns given as (name, type), one list of values per row.
    static ResultSet rowsOf(const QList<ColumnInfo>& columns, const QList<QList<QVariant>>& rows)
    {
        return ResultSet{true, columns, rows, -1};
    }

    talvo::test::TestFolder folder;
    // A fresh server per test, so scripts and journals never carry over between tests.
    std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
};

} // namespace talvo::db::test
