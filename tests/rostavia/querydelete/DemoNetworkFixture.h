/*
 * Gives each query and deletion test the seeded demo network, laid out in the test folder, along
 * with a one-column definitions file and initialized globals. Program state points at TALVO1 with
 * views, bridge networking and type-ten locations all on. The constructor sets all of this up
 * before a test body runs, and the destructor closes and drops the program's connection. Static
 * helpers open new connections by server name and read the Alias column from the rows of a bound
 * statement.
 */
#pragma once

#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "rostavia/database/BoundSql.h"
#include "rostavia/startup/GlobalVariables.h"
#include "rostavia/startup/ProgramState.h"
#include "server/demo/DemoNetwork.h"
#include "server/demo/SeedNetwork.h"
#include "server/embedded/EmbeddedDriver.h"
#include "tests/rostavia/startup/StartupFixture.h"

#include <QStringList>

namespace talvo::rostavia::test {

// The demo network in the test's folder, its tables built, and the program connected
// to TALVO1 as it is after start-up.
class DemoNetworkFixture : public StartupFixture {
protected:
    static inline const QString talvo1 = QStringLiteral("TALVO1");

    DemoNetworkFixture()
    {
        server::registerEmbeddedDriver();
        server::demo::layOutNetwork(server::demo::seedNetwork(), folder.filePath(QStringLiteral("network")),
                                    server::demo::WhenPresent::Refuse);
        // One Subscriber column, Alias, with caption id 0, not hidden and with no display
        // criterion, in the format that ColumnDefinitionsTest parses.
        folder.write(QStringLiteral("ColumnDefiniations.cfg"), "[Subscriber]\nAlias,0,False,\n");
        initGlobalVariables();
        ProgramState& state = programState();
        state.strCurrentServer = talvo1;
        state.fViewsSupported = true;
        state.fBridgeNetworking = true;
        state.fTypeTenLocations = true;
        state.connTalvo = connectTo(talvo1);
    }

    ~DemoNetworkFixture() override
    {
        ProgramState& state = programState();
        if (state.connTalvo.state() == db::ObjectState::Open)
            state.connTalvo.close();
        // Assigning an empty connection leaves no handle to TALVO1 in the shared program state for
        // the next test, whether or not it was ever opened.
        state.connTalvo = db::Connection();
    }

    static db::Connection connectTo(const QString& server)
    {
        // Each call opens a new connection, separate from the one held in program state.
        db::Connection connection;
        connection.open(QStringLiteral("Initial Catalog=TalvoDb;Data Source=") + server);
        return connection;
    }

    // The aliases the statement lists on the connection, in its order.
    static QStringList aliasesOf(const BoundSql& statement, const db::Connection& connection)
    {
        db::Recordset rs;
        // The recordset is forward-only and read-only, and the statement's bound values are passed
        // with its text. The loop then takes Alias from each row until end of file.
        rs.open(statement.text, connection, db::CursorType::ForwardOnly, db::LockType::ReadOnly, statement.values);
        QStringList aliases;
        for (; !rs.eof(); rs.moveNext())
            aliases.append(rs.fields().item(QStringLiteral("Alias")).value().toString());
        return aliases;
    }

    static BoundSql condition(const QString& text, const QVariant& value) { return {text, {value}}; }
};

} // namespace talvo::rostavia::test
