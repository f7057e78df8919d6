/*
 * Tests the routines that open and query the import server connection. openTalvoDB takes a
 * Connection by reference and a server name. It refuses and logs an empty name, keeps the open
 * session when asked for the same server again, and replaces the session for another server. For
 * an unreachable server it leaves the connection closed and logs the connect attempt, but logs no
 * error. determineBridgeNetworking and getTemplates read the opened server and return false or an
 * empty list on a closed connection.
 */
#include "importcontrol/database/ImportServerAccess.h"

#include "server/demo/DemoIds.h"
#include "tests/importcontrol/ImportDatabaseFixture.h"

namespace talvo::importcontrol::test {
namespace {

using ImportServerAccessTest = ImportDatabaseFixture;

TEST_F(ImportServerAccessTest, ConnectionIsOpenToTheServerAskedFor)
{
    db::Connection connection;
    // With no server name the connection stays closed, and the logged text tells the user to set
    // TalvoServer.
    EXPECT_FALSE(openTalvoDB(connection, QString()));
    EXPECT_EQ(connection.state(), db::ObjectState::Closed);
    EXPECT_TRUE(
        logged(QStringLiteral("openTalvoDB"),
               QStringLiteral("Talvo server not specified.  Set TalvoServer property before creating control.")));

    ASSERT_TRUE(openTalvoDB(connection, talvo1));
    const db::Connection sameSession = connection;
    // Asking again for the server already open returns the same session, so the connection
    // compares equal to the copy taken before.
    EXPECT_TRUE(openTalvoDB(connection, QStringLiteral("talvo1")));
    EXPECT_EQ(connection, sameSession) << "kept, not opened again";

    // Subscribers must never be created on the server opened for an earlier import.
    EXPECT_TRUE(openTalvoDB(connection, talvo2));
    EXPECT_EQ(connection.serverName(), talvo2);
    // Reads the server's own name parameter, proving the session really moved to talvo2 and not
    // just its label.
    EXPECT_EQ(valueOf(connection, QStringLiteral("SELECT Value FROM TalvoSetupParameters WHERE Name = '@ServerName'")),
              talvo2);

    // The log length is remembered, so only the text written by the failed attempt is checked.
    const qsizetype loggedBefore = newLogText().size();
    EXPECT_FALSE(openTalvoDB(connection, talvo9));
    EXPECT_EQ(connection.state(), db::ObjectState::Closed);
    const QString loggedNow = newLogText().mid(loggedBefore);
    EXPECT_TRUE(loggedNow.contains(QStringLiteral("Connecting to: TALVO9 using connection string: ")));
    EXPECT_FALSE(loggedNow.contains(QStringLiteral("ERROR"))) << "an unreachable server is no error of the routine";
}

TEST_F(ImportServerAccessTest, BridgeNetworkingNeedsSchemaThreeElevenAndARemoteNode)
{
    const struct {
        const char* name;
        QVariant major;
        QVariant minor;
        bool remoteNodes;
        bool bridge;
    } cases[] = {
        {"3.10", 3, 10, true, false},
        {"3.11", 3, 11, true, true},
        {"3.12", 3, 12, true, true},
        {"4.0", 4, 0, true, true},
        {"4.5", 4, 5, true, true},
        {"2.20", 2, 20, true, false},
        {"no minor version", 3, QVariant(), true, false},
        {"3.11 without a remote node", 3, 11, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Bridge networking needs schema 3.11 or later and a subscriber with a RemoteNodeId. For
        // example, 3.10 and 2.20 give false, while 3.12 and 4.0 give true. A missing minor version
        // gives false.
        importServer.execute(QStringLiteral("UPDATE Servers SET SchemaMajorVersion = ?, SchemaMinorVersion = ?"),
                             {c.major, c.minor});
        importServer.execute(QStringLiteral("UPDATE GlobalSubscriber SET RemoteNodeId = ? WHERE Alias = 'bpartner'"),
                             {c.remoteNodes ? QVariant(QStringLiteral("12345")) : QVariant()});
        EXPECT_EQ(determineBridgeNetworking(importServer), c.bridge);
    }

    importServer.execute(QStringLiteral("UPDATE GlobalSubscriber SET RemoteNodeId = '12345' WHERE Alias = 'bpartner'"));
    // With no Servers row the answer is false. A closed connection is also false, and the routine
    // logs error 3704.
    importServer.execute(QStringLiteral("DELETE FROM Servers"));
    EXPECT_FALSE(determineBridgeNetworking(importServer));
    EXPECT_FALSE(determineBridgeNetworking(db::Connection()));
    EXPECT_TRUE(logged(QStringLiteral("[TalvoDB]determineBridgeNetworking"),
                       QStringLiteral("Err.Number = 3704 Err.Description = Operation is not allowed when the object "
                                      "is closed. Line: 2")));
}

TEST_F(ImportServerAccessTest, TemplatesAreListedByUniqueNameInServerOrder)
{
    // Adds a second template with exactly the same name and one that differs only in case. Only
    // the first exact duplicate is kept and a note is logged. The lower-case name counts as
    // distinct and is listed last.
    importServer.execute(QStringLiteral("INSERT INTO SubscriberTemplate (Alias, TextName, CosObjectId) "
                                        "VALUES ('second', 'Default Subscriber Template', NULL), "
                                        "('lowercase', 'default subscriber template', NULL)"));

    const TemplateList templates = getTemplates(importServer);

    QStringList names;
    for (const auto& [name, subscriberTemplate] : templates)
        names.append(name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Default Subscriber Template"),
                                  QStringLiteral("Default Administrator Template"),
                                  QStringLiteral("North-Admin Template"), QStringLiteral("North-Client Template"),
                                  QStringLiteral("South-Admin Template"), QStringLiteral("South-Client Template"),
                                  QStringLiteral("default subscriber template")}));
    // The first template keeps its alias and class-of-service id. The last was inserted with a
    // NULL class of service, which comes back as an empty string.
    EXPECT_EQ(templates.first().second.strAlias, QStringLiteral("defaulttemplate"));
    EXPECT_EQ(templates.first().second.strCOSObjectId,
              server::demo::objectId(talvo1, ObjectKind::ClassOfService, QStringLiteral("defaultsubscriber")));
    EXPECT_TRUE(templates.last().second.strCOSObjectId.isEmpty());
    EXPECT_TRUE(newLogText().contains(QStringLiteral("A second subscriber template is named Default Subscriber "
                                                     "Template; only the first is offered.")));

    EXPECT_TRUE(getTemplates(db::Connection()).isEmpty());
}

TEST_F(ImportServerAccessTest, HomeServerOfADirectoryUser)
{
    // Looks up the alias's directory id in GlobalSubscriber, so the home server is found from the
    // id alone: cwhite's is talvo2 and asmith's is talvo1.
    const auto directoryIdOf = [&](const QString& alias) {
        return valueOf(importServer, QStringLiteral("SELECT DirectoryId FROM GlobalSubscriber WHERE Alias = ?"),
                       {alias})
            .toString();
    };
    EXPECT_EQ(getServerFromSubscriberDirId(directoryIdOf(QStringLiteral("cwhite")), importServer), talvo2);
    EXPECT_EQ(getServerFromSubscriberDirId(directoryIdOf(QStringLiteral("asmith")), importServer), talvo1);
    EXPECT_TRUE(getServerFromSubscriberDirId(QStringLiteral("00000000000000000000000000000000"), importServer)
                    .isEmpty());
}

} // namespace
} // namespace talvo::importcontrol::test
