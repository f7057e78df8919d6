/*
 * Checks checkHiddenColumnsForSubscribers, which fills a node's hidden-column dictionary from a
 * subscriber recordset and the program's column definitions. The fixture creates an embedded
 * server database, registers it so that the server name resolves, opens a connection and replaces
 * the column definitions. It defines four columns, three of them with a display criterion, plus
 * one grid column with no definition. Each test runs a literal SELECT through query and passes the
 * node and recordset to the function under test.
 */
#include "rostavia/database/HiddenColumns.h"

#include "platform/Registry.h"
#include "platform/database/Connection.h"
#include "platform/database/ServerDirectory.h"
#include "rostavia/startup/ProgramState.h"
#include "rostavia/startup/classColumns.h"
#include "server/embedded/EmbeddedDriver.h"
#include "server/embedded/ServerDatabase.h"
#include "tests/rostavia/startup/StartupFixture.h"

namespace talvo::rostavia::test {
namespace {

// Two subscribers, only one of them with a remote address and neither with a node id.
const QString twoSubscribers = QStringLiteral(
    "SELECT 'anna' AS Alias, NULL AS RemoteAddress, '' AS RemoteNodeId "
    "UNION ALL SELECT 'bert', 'bert@example.org', ''");

// Shared setup for both tests: a live database connection and a fresh node whose hidden columns
// start empty.
class HiddenColumns : public StartupFixture {
protected:
    // The driver is registered before the database is created, and the registry entry is written
    // before the connection opens, because the connection string only names the server and the
    // Driver and Database values tell it where that server's database is.
    HiddenColumns()
    {
        server::registerEmbeddedDriver();
        const QString database = folder.filePath(QStringLiteral("TALVO1.db"));
        server::createServerDatabase(database, QStringLiteral("TALVO1"));
        const QString key = db::ServerDirectory::serversKey + QStringLiteral("\\TALVO1");
        platform::Registry::createKey(platform::Hive::LocalMachine, key);
        platform::Registry::writeValue(platform::Hive::LocalMachine, key, QStringLiteral("Driver"),
                                       platform::RegistryValue::text(QStringLiteral("embedded")));
        platform::Registry::writeValue(platform::Hive::LocalMachine, key, QStringLiteral("Database"),
                                       platform::RegistryValue::text(database));
        connection.open(QStringLiteral("Initial Catalog=TalvoDb;Data Source=TALVO1"));

        Dictionary& definitions = programState().dictColumnDefinitions;
        // Cleared so that column definitions loaded earlier in the process do not affect the
        // result.
        definitions.clear();
        // Alias has no criterion, so no row can hide it; the criteria of the others need a
        // non-empty value in their field.
        define(QStringLiteral("Alias"), QString());
        define(QStringLiteral("RemoteAddress"), QStringLiteral("RemoteAddress <> ''"));
        define(QStringLiteral("RemoteNodeId"), QStringLiteral("RemoteNodeId <> ''"));
        define(QStringLiteral("LegacyMailbox"), QStringLiteral("LegacyMailbox <> ''"));
        // A grid column without a definition.
        definitions.add(QStringLiteral("homeserver"), QVariant());
    }

    // Stores the definition under the lower-cased field name, the same form of key the
    // hidden-column dictionary uses.
    static void define(const QString& field, const QString& criterion)
    {
        classColumns column;
        column.setSFieldValue(field);
        column.setSDisplayCriteria(criterion);
        programState().dictColumnDefinitions.add(field.toLower(), QVariant::fromValue(column));
    }

    // Returns a recordset over the fixture's connection with a client-side static cursor.
    db::Recordset query(const QString& sql)
    {
        db::Recordset rs;
        rs.setCursorLocation(db::CursorLocation::Client);
        rs.open(sql, connection, db::CursorType::Static);
        return rs;
    }

    // Kept open for the whole test because the recordsets returned by query read through it.
    db::Connection connection;
    classRSV node;
};

TEST_F(HiddenColumns, HidesColumnsWhoseCriterionNoRowMeetsOrWhoseFieldIsMissing)
{
    // The pre-set "alias" entry does not survive the call, so the function replaces the
    // dictionary's contents rather than adding to them.
    node.dictColumnsHidden().add(QStringLiteral("alias"), 1);
    db::Recordset rs = query(twoSubscribers);

    checkHiddenColumnsForSubscribers(node, rs);

    // remoteaddress stays shown because bert's address meets its criterion, and remotenodeid is
    // hidden because both ids are empty. legacymailbox is hidden because the query has no such
    // field, homeserver has no definition and alias has no criterion.
    EXPECT_EQ(node.dictColumnsHidden().keys(), (QStringList{"remotenodeid", "legacymailbox"}));
    // The missing LegacyMailbox field is handled without an error being logged.
    EXPECT_FALSE(newLogText().contains(QStringLiteral("Err.Number")));
}

TEST_F(HiddenColumns, EmptyResultHidesEveryColumnWithACriterion)
{
    // LIMIT 0 keeps the same columns but returns no rows.
    db::Recordset rs = query(twoSubscribers + QStringLiteral(" LIMIT 0"));

    checkHiddenColumnsForSubscribers(node, rs);

    // With no rows no criterion can be met, so every column with one is hidden, remoteaddress
    // included, while alias and homeserver are not.
    EXPECT_EQ(node.dictColumnsHidden().keys(), (QStringList{"remoteaddress", "remotenodeid", "legacymailbox"}));
}

} // namespace
} // namespace talvo::rostavia::test
