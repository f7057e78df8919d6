/*
 * Test base that opens TalvoDb connections to the demo network's TALVO1 and TALVO2 servers as
 * source and destination, so derived tests can query both and count rows with countOf. Its
 * destructor resets the scripted change writer of TALVO1, so sync outcomes scripted by one test
 * are not carried into the next.
 */
#pragma once

#include "platform/database/Connection.h"
#include "server/demo/DemoIds.h"
#include "server/demo/NetworkLayout.h"
#include "server/sync/KvSqlChangeWriter.h"
#include "tests/objectcontrol/ObjectControlFixture.h"

namespace talvo::objectcontrol::test {

// The demo network with the control's source (TALVO1) and destination (TALVO2) open.
class ControlDatabaseFixture : public ObjectControlFixture {
protected:
    using ObjectKind = server::demo::ObjectKind;

    ControlDatabaseFixture()
    {
        source = connectTo(talvo1);
        destination = connectTo(talvo2);
    }

    ~ControlDatabaseFixture() override
    {
        server::KvSqlChangeWriter::forServer(talvo1).reset();
    }

    static db::Connection connectTo(const QString& server)
    {
        db::Connection connection;
        // The catalog is always TalvoDb and only the Data Source part varies, so the server name
        // is placed straight into the connection string.
        connection.open(QStringLiteral("Initial Catalog=TalvoDb;Data Source=") + server);
        return connection;
    }

    static QString idOf(const QString& server, ObjectKind kind, const QString& alias)
    {
        return server::demo::objectId(server, kind, alias);
    }

    QString databaseFileOf(const QString& server) const
    {
        // The database file is found through the demo network layout rooted at the network
        // subfolder of the fixture's folder.
        return server::demo::NetworkLayout(folder.filePath(QStringLiteral("network"))).databaseFile(server);
    }

    // Rows of the statement on the connection.
    static int countOf(db::Connection& connection, const QString& sql, const QList<QVariant>& values = {})
    {
        // sql is everything after FROM: a table, optionally followed by a WHERE clause whose ?
        // placeholders are filled from values. The first field of the single result row is read as
        // an int.
        return connection.execute(QStringLiteral("SELECT COUNT(*) FROM ") + sql, values)
            .fields()
            .item(0)
            .value()
            .toInt();
    }

    db::Connection source;
    db::Connection destination;
};

} // namespace talvo::objectcontrol::test
