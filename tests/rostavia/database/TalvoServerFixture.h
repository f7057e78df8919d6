/*
 * Gives each test an embedded database server reachable by name. The constructor registers the
 * embedded driver, clears the server's controls and change writer, creates the database file in
 * the test folder, records the server in the registry and opens a connection to it. The destructor
 * closes the program-wide connection if a test left it open and clears the server state again, so
 * scripts and journals kept under the server name do not pass from one test to the next.
 */
#pragma once

#include "platform/Registry.h"
#include "platform/database/Connection.h"
#include "platform/database/ServerDirectory.h"
#include "rostavia/startup/ProgramState.h"
#include "server/embedded/EmbeddedDriver.h"
#include "server/embedded/ServerDatabase.h"
#include "server/procedures/ServerControls.h"
#include "server/sync/KvSqlChangeWriter.h"
#include "tests/rostavia/startup/StartupFixture.h"

namespace talvo::rostavia::test {

// An embedded server "TALVO1" registered on this computer, with an open connection to
// it for arranging rows.
class TalvoServerFixture : public StartupFixture {
protected:
    static inline const QString serverName = QStringLiteral("TALVO1");

    TalvoServerFixture()
    {
        server::registerEmbeddedDriver();
        resetServer();
        const QString database = folder.filePath(serverName + QStringLiteral(".db"));
        server::createServerDatabase(database, serverName);
        registerEmbeddedServer(serverName, database);
        connection.open(QStringLiteral("Initial Catalog=TalvoDb;Data Source=") + serverName);
    }

    ~TalvoServerFixture() override
    {
        ProgramState& state = programState();
        if (state.connTalvo.state() == db::ObjectState::Open)
            state.connTalvo.close();
        resetServer();
    }

    // A server entry whose database file does not exist: the server cannot be reached.
    void registerUnreachableServer(const QString& name)
    {
        // Only the registry entry is written; the file it names is never created, so opening this
        // server fails.
        registerEmbeddedServer(name, folder.filePath(name + QStringLiteral(".missing.db")));
    }

    void run(const QString& sql, const QList<QVariant>& values = {}) { connection.execute(sql, values); }

    // Clears the procedure controls and the change writer kept under the server name; the
    // constructor and the destructor both call it.
    static void resetServer()
    {
        server::ServerControls::forServer(serverName).reset();
        server::KvSqlChangeWriter::forServer(serverName).reset();
    }

    db::Connection connection;

private:
    static void registerEmbeddedServer(const QString& name, const QString& database)
    {
        // Each server is a subkey of the servers key in the local machine hive, holding the driver
        // kind and the database file path.
        const QString key = db::ServerDirectory::serversKey + QLatin1Char('\\') + name;
        platform::Registry::createKey(platform::Hive::LocalMachine, key);
        platform::Registry::writeValue(platform::Hive::LocalMachine, key, QStringLiteral("Driver"),
                                       platform::RegistryValue::text(QStringLiteral("embedded")));
        platform::Registry::writeValue(platform::Hive::LocalMachine, key, QStringLiteral("Database"),
                                       platform::RegistryValue::text(database));
    }
};

} // namespace talvo::rostavia::test
