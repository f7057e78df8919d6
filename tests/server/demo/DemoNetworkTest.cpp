/*
 * Checks that laying out the seed demo network produces servers whose embedded databases, shares,
 * recordings, sync log and registry entries answer the queries the program sends. The fixture
 * registers the embedded driver and lays the seed network out in a fresh folder, which also fills
 * the test's registry. The helpers then open a connection by server name and read every row of a
 * statement. Other tests lay the network out again to see how an existing folder is kept, refused
 * or replaced according to WhenPresent, build a large network of many servers and check the form
 * of the generated object and directory ids.
 */
#include "server/demo/DemoNetwork.h"
#include "platform/Registry.h"
#include "platform/ServerShares.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "platform/database/ServerDirectory.h"
#include "server/demo/DemoIds.h"
#include "server/demo/DialingDomainList.h"
#include "server/demo/LargeNetwork.h"
#include "server/demo/NetworkLayout.h"
#include "server/demo/SeedNetwork.h"
#include "server/embedded/EmbeddedDriver.h"
#include "tests/server/embedded/EmbeddedServerFixture.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace talvo::test {
namespace {

using namespace server::demo;
using platform::Hive;
using platform::Registry;

// Server names of the seed network; TALVO9 appears separately as a server that is registered but
// has no database.
const QString talvo1 = QStringLiteral("TALVO1");
const QString talvo2 = QStringLiteral("TALVO2");
const QString talvo3 = QStringLiteral("TALVO3");

// Texts that a failed expectation prints readably.
std::string listed(const QStringList& texts)
{
    // Joining with ", " lets a mismatch print the whole list in one readable line.
    return texts.join(QStringLiteral(", ")).toStdString();
}

// The seed network laid out in a fresh folder and registered in the test's registry.
class DemoNetworkTest : public ::testing::Test {
protected:
    // The driver is registered before the layout creates any database. Refuse is safe here because
    // the folder is new to each test.
    DemoNetworkTest()
    {
        server::registerEmbeddedDriver();
        layOutNetwork(seedNetwork(), networkFolder(), WhenPresent::Refuse);
    }

    // The network sits in a subfolder, so tests can put other entries beside it in the test
    // folder.
    QString networkFolder() const { return folder.filePath(QStringLiteral("network")); }

    // Only Data Source changes from server to server; the registry entries written by the layout
    // resolve it to that server's database.
    static db::Connection connectTo(const QString& server)
    {
        db::Connection connection;
        connection.open(QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=TalvoDb;"
                                       "Data Source=")
                        + server);
        return connection;
    }

    // Every row of the statement, run on the server as the suite runs it.
    static QList<QVariantList> rowsOf(const QString& server, const QString& statement)
    {
        // Reads forward until eof and copies each row's field values by index into its own list,
        // so callers can index the rows and columns freely.
        db::Recordset rows = connectTo(server).execute(statement);
        QList<QVariantList> all;
        for (; !rows.eof(); rows.moveNext()) {
            QVariantList row;
            for (int i = 0; i < rows.fields().count(); ++i)
                row.append(rows.fields().item(i).value());
            all.append(row);
        }
        return all;
    }

    static QStringList firstColumnOf(const QString& server, const QString& statement)
    {
        QStringList column;
        for (const QVariantList& row : rowsOf(server, statement))
            column.append(row.first().toString());
        return column;
    }

    // Expects a statement that returns at least one row, such as SELECT COUNT(*), and reads the
    // first value of the first row.
    static int countOf(const QString& server, const QString& statement)
    {
        return rowsOf(server, statement).first().first().toInt();
    }

    static QString registryText(const QString& key, const QString& valueName)
    {
        const auto value = Registry::readValue(Hive::LocalMachine, key, valueName);
        // A missing value gives an empty string, so a comparison fails instead of reading through
        // an empty optional.
        return value ? value->toText() : QString();
    }

    TestFolder folder;
};

TEST_F(DemoNetworkTest, ServersAnswerTheCallersProbesAsTheirRolesNeed)
{
    // Finds the schema version of the server that the setup parameter names as primary, read
    // through each server's own database.
    const QString primarySchema =
        QStringLiteral("SELECT s.SchemaMajorVersion, s.SchemaMinorVersion FROM Servers s JOIN TalvoSetupParameters p "
                       "ON s.Alias = p.Value WHERE p.Name = '@PrimaryServer'");
    // A registry read sent as a server procedure; the answer comes from the server's database, not
    // from this computer's registry.
    const QString directoryConnector = QStringLiteral(
        "EXEC master.dbo.xp_regread @rootkey='HKEY_LOCAL_MACHINE',   @key='SOFTWARE\\Ardentel\\SystemParameters\\1.0',"
        "  @value_name='DXCProgID'");
    // The handler id is braced, so mid(1, 36) below strips the braces to match the form stored in
    // ActionObjectId.
    const QString asmithHandler = objectId(talvo1, ObjectKind::PrimaryCallHandler, QStringLiteral("asmith"));
    const QString remoteNodes =
        QStringLiteral("SELECT COUNT(*) FROM vw_Subscriber_Global WHERE RemoteNodeId IS NOT NULL");
    const struct {
        QString server;
        QString statement;
        // The number of "|" plus one gives how many leading columns are compared: "3|12" compares
        // two, "1" compares one.
        QString firstRow; // its first values, joined by "|"
    } cases[] = {
        {talvo1, primarySchema, QStringLiteral("3|12")},
        {talvo2, primarySchema, QStringLiteral("3|12")},
        {talvo3, primarySchema, QStringLiteral("3|11")},
        // The own row comes first.
        {talvo2, QStringLiteral("SELECT SchemaMajorVersion, SchemaMinorVersion FROM Servers"), QStringLiteral("3|10")},
        {talvo1, QStringLiteral("SELECT COUNT(*) AS typeTen FROM GlobalLocation WHERE DestinationType = 10"),
         QStringLiteral("1")},
        {talvo1, directoryConnector, QStringLiteral("KvDirAD.KvConnAD.1")},
        {talvo3, directoryConnector, QStringLiteral("KvDirEx55.KvConnEx55.1")},
        {talvo1, remoteNodes, QStringLiteral("1")},
        {talvo3, remoteNodes, QStringLiteral("0")},
        {talvo1,
         QStringLiteral("SELECT dl.AdministratorObjectId FROM vw_DistributionList dl INNER JOIN vw_Location l "
                        "ON dl.LocationObjectId = l.LocationObjectId WHERE l.Alias = 'default' AND dl.Alias = "
                        "'allsubscribers'"),
         objectId(talvo1, ObjectKind::Subscriber, QStringLiteral("eadmin"))},
        {talvo2, QStringLiteral("SELECT COUNT(*) FROM vw_MailboxStore WHERE HomeServer = 'MAIL02'"),
         QStringLiteral("0")},
        {talvo2, QStringLiteral("SELECT COUNT(*) FROM vw_Subscriber WHERE SwitchId = 1"), QStringLiteral("1")},
        {talvo1,
         QStringLiteral("SELECT DisplayName FROM [vw_Rule] WHERE ActionObjectId = '%1'").arg(asmithHandler.mid(1, 36)),
         QStringLiteral("VIP Line")},
        {talvo2, QStringLiteral("SELECT COUNT(*) FROM DirectorySyncTicket"), QStringLiteral("0")},
    };
    // SCOPED_TRACE labels each failure with the server and statement of the case that produced it.
    for (const auto& [server, statement, firstRow] : cases) {
        SCOPED_TRACE((server + QStringLiteral(": ") + statement).toStdString());
        const QList<QVariantList> rows = rowsOf(server, statement);
        ASSERT_FALSE(rows.isEmpty());
        QStringList values;
        // For "3|12" the count of "|" is 1, so the first two values of the row are taken and
        // joined again for the comparison.
        for (const QVariant& value : rows.first().mid(0, firstRow.count(QLatin1Char('|')) + 1))
            values.append(value.toString());
        EXPECT_EQ(values.join(QLatin1Char('|')).toStdString(), firstRow.toStdString());
    }
}

TEST_F(DemoNetworkTest, TheSubscriberListOfADialingDomainLeavesOutOnlyKobarUnderscoreAliases)
{
    // The East list is asked of TALVO1 and covers the subscribers of both East servers.
    const QStringList east = firstColumnOf(talvo1, dialingDomainSubscriberList(QStringLiteral("East")));
    // KOBARX stays while KOBAR_relay is left out, so only aliases with the underscore form are
    // excluded.
    EXPECT_TRUE(east.contains(QStringLiteral("KOBARX")));
    EXPECT_FALSE(east.contains(QStringLiteral("KOBAR_relay")));
    // Every other subscriber of TALVO1 and TALVO2, once, even with alternate extensions.
    EXPECT_EQ(east.size(), 22);
    EXPECT_EQ(east.count(QStringLiteral("asmith")), 1);
    EXPECT_TRUE(east.contains(QStringLiteral("cwhite")));
    EXPECT_FALSE(east.contains(QStringLiteral("ewest")));
    // A case-insensitive sorted copy that lists the same as the original shows the statement
    // returns its rows already in that order.
    QStringList sorted = east;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(listed(east), listed(sorted));

    // TALVO3's West domain holds exactly these three subscribers.
    EXPECT_EQ(listed(firstColumnOf(talvo3, dialingDomainSubscriberList(QStringLiteral("West")))),
              "eadmin, ewest, fwest");
}

TEST_F(DemoNetworkTest, EachServerListsItsOwnLocationsAndKnowsEveryLocation)
{
    // TALVO2's own view shows its two locations, while TALVO1 has eight of its own.
    EXPECT_EQ(listed(firstColumnOf(talvo2, QStringLiteral("SELECT Alias FROM vw_Location ORDER BY Alias"))),
              "amisbranch, default");
    EXPECT_EQ(firstColumnOf(talvo1, QStringLiteral("SELECT Alias FROM vw_Location")).size(), 8);
    for (const QString& server : {talvo1, talvo2, talvo3}) {
        SCOPED_TRACE(server.toStdString());
        // Every server sees the same 13 global locations that have a DTMF access id, and exactly
        // one global location, on TALVO9, has no dialing domain.
        EXPECT_EQ(
            countOf(server, QStringLiteral("SELECT COUNT(*) FROM vw_Location_Global WHERE DtmfAccessId IS NOT NULL")),
            13);
        EXPECT_EQ(listed(firstColumnOf(server, QStringLiteral("SELECT HomeServer FROM vw_Location_Global "
                                                              "WHERE DialingDomainName IS NULL"))),
                  "TALVO9");
    }
}

TEST_F(DemoNetworkTest, AnAgencyHasTheSubscribersOfItsClassesOfService)
{
    // Reads the agency's administrator and client class-of-service ids and lists the subscribers
    // in either one, sorted for a stable comparison.
    const auto membersOf = [&](const QString& agency) {
        const QVariantList classes = rowsOf(talvo1, QStringLiteral("SELECT AdministratorCOSObjectId, ClientCOSObjectId "
                                                                   "FROM vw_Agency WHERE TextName = '%1'")
                                                        .arg(agency))
                                         .first();
        QStringList members = firstColumnOf(talvo1, QStringLiteral("SELECT Alias FROM vw_Subscriber WHERE COSObjectId "
                                                                   "IN ('%1', '%2')")
                                                        .arg(classes[1].toString(), classes[0].toString()));
        members.sort();
        return members;
    };
    EXPECT_EQ(listed(membersOf(QStringLiteral("North"))), "nadmin, nclient1, nclient2");
    // South's classes of service have no subscribers, so its list is empty.
    EXPECT_TRUE(membersOf(QStringLiteral("South")).isEmpty());
    // North has two extension ranges, found by joining the ranges to the agency by its object id.
    EXPECT_EQ(countOf(talvo1, QStringLiteral("SELECT COUNT(*) FROM vw_AgencyExtensionRange r INNER JOIN vw_Agency a "
                                             "ON r.AgencyObjectId = a.AgencyObjectId WHERE a.TextName = 'North'")),
              2);
}

TEST_F(DemoNetworkTest, AServerWithoutADatabaseIsUnreachable)
{
    // TALVO9 is registered but its database file was never created, so opening it fails with
    // ErrorNumber::Fail.
    EXPECT_EQ(failureNumberOf([] { connectTo(QStringLiteral("TALVO9")); }), db::ErrorNumber::Fail);
}

TEST_F(DemoNetworkTest, TheRegistryMakesThisComputerAWorkstationOfTheNetwork)
{
    // NetworkLayout computes the expected paths from the network folder, independently of the
    // registry being checked.
    const NetworkLayout layout(networkFolder());
    for (const QString& server : {talvo1, talvo2, talvo3, QStringLiteral("TALVO9")}) {
        SCOPED_TRACE(server.toStdString());
        // All four servers, TALVO9 included, resolve to the embedded driver, to their layout's
        // database file and to their layout's share folder.
        const db::ServerTarget target = db::ServerDirectory::resolve(server, QStringLiteral("TalvoDb"));
        EXPECT_EQ(target.driver, QStringLiteral("embedded"));
        EXPECT_EQ(target.location, layout.databaseFile(server));
        EXPECT_EQ(platform::ServerShares::shareFolder(server), layout.shareFolder(server));
    }
    EXPECT_FALSE(QFile::exists(layout.databaseFile(QStringLiteral("TALVO9"))));
    // The last used server is TALVO1, and Root Path points into TALVO1's folder with a trailing
    // slash.
    EXPECT_EQ(registryText(QStringLiteral("Software\\Ardentel\\Rostavia"), QStringLiteral("TalvoServer")), talvo1);
    EXPECT_EQ(registryText(QStringLiteral("Software\\Ardentel\\Vandrel\\1.0"), QStringLiteral("Root Path")),
              networkFolder() + QStringLiteral("/TALVO1/Vandrel/"));
    // DXCProgID and Version Number are not written to this computer's registry, even though
    // TALVO1's database answers a DXCProgID read above.
    EXPECT_FALSE(Registry::readValue(Hive::LocalMachine, QStringLiteral("SOFTWARE\\Ardentel\\SystemParameters\\1.0"),
                                     QStringLiteral("DXCProgID")));
    EXPECT_FALSE(Registry::readValue(Hive::LocalMachine, QStringLiteral("Software\\Ardentel"),
                                     QStringLiteral("Version Number")));
}

TEST_F(DemoNetworkTest, EveryRecordingTheDatabaseNamesIsOnTheShare)
{
    // UNION drops duplicate paths, so the five counted below are distinct recordings.
    const QStringList streamPaths = firstColumnOf(
        talvo1, QStringLiteral("SELECT StreamPath FROM vw_Subscriber WHERE StreamPath IS NOT NULL "
                               "UNION SELECT StreamPath FROM vw_CallHandler WHERE StreamPath IS NOT NULL "
                               "UNION SELECT StreamPath FROM vw_MessagingRule WHERE StreamPath IS NOT NULL "
                               "UNION SELECT StreamPath FROM vw_PersonalDList WHERE StreamPath IS NOT NULL"));
    EXPECT_EQ(streamPaths.size(), 5); // asmith's voice name, handler, two greetings and private list
    for (const QString& streamPath : streamPaths) {
        SCOPED_TRACE(streamPath.toStdString());
        // A share path naming TALVO1 must map to a local file; the assertion stops the test if it
        // maps to none.
        const auto file = platform::ServerShares::localPath(QStringLiteral("\\\\TALVO1\\Zidodo Files\\") + streamPath);
        ASSERT_TRUE(file);
        QFile recording(*file);
        ASSERT_TRUE(recording.open(QIODevice::ReadOnly));
        // Twelve bytes cover the start of a RIFF header, enough to tell that the file is a real
        // recording and not an empty placeholder.
        EXPECT_TRUE(recording.read(12).startsWith("RIFF"));
    }
    const NetworkLayout layout(networkFolder());
    // TALVO2 has a Streams folder on its share, while TALVO9 has no share folder on disk.
    EXPECT_TRUE(QDir(layout.shareFolder(talvo2) + QStringLiteral("/Streams")).exists());
    EXPECT_FALSE(QDir(layout.shareFolder(QStringLiteral("TALVO9"))).exists());
}

TEST_F(DemoNetworkTest, TheOnBoxServersSyncLogHoldsTwoEarlierRuns)
{
    QFile log(NetworkLayout(networkFolder()).syncLogFile(talvo1));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = log.readAll().split('\n');
    // The file ends with a newline, so the last piece of the split is empty and is removed before
    // the lines are checked.
    ASSERT_TRUE(lines.takeLast().isEmpty());
    int runs = 0;
    for (const QByteArray& line : std::as_const(lines)) {
        // Each line must end in exactly two carriage returns before the newline, no fewer and no
        // more.
        EXPECT_TRUE(line.endsWith("\r\r") && !line.endsWith("\r\r\r")) << line.toStdString();
        // A line starting with five asterisks opens a run, and two such lines are expected.
        runs += line.startsWith("*****") ? 1 : 0;
    }
    EXPECT_EQ(runs, 2);
    // Only TALVO1 has a sync log.
    EXPECT_FALSE(QFile::exists(NetworkLayout(networkFolder()).syncLogFile(talvo2)));
}

TEST_F(DemoNetworkTest, AFolderThatHoldsANetworkIsKeptRefusedOrReplacedAsAsked)
{
    const QString leftBehind = networkFolder() + QStringLiteral("/left-behind.txt");
    // A stray file shows whether a call leaves the folder alone or rebuilds it.
    QFile(leftBehind).open(QIODevice::WriteOnly);

    // Keep leaves the existing network and the stray file in place; Refuse then fails without
    // touching either.
    EXPECT_EQ(layOutNetwork(seedNetwork(), networkFolder(), WhenPresent::Keep), LayoutOutcome::Kept);
    EXPECT_TRUE(QFile::exists(leftBehind));
    EXPECT_NE(failureNumberOf([&] { layOutNetwork(seedNetwork(), networkFolder(), WhenPresent::Refuse); }), 0);
    EXPECT_TRUE(QFile::exists(leftBehind));

    // Replace deletes the old contents, stray file included, and lays the network out again, so
    // TALVO1 again holds 19 subscribers.
    EXPECT_EQ(layOutNetwork(seedNetwork(), networkFolder(), WhenPresent::Replace), LayoutOutcome::Created);
    EXPECT_FALSE(QFile::exists(leftBehind));
    EXPECT_EQ(countOf(talvo1, QStringLiteral("SELECT COUNT(*) FROM Subscriber")), 19);
    // Only the network and registry folders remain in the test folder after the replace.
    EXPECT_EQ(listed(QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)), "network, registry");
}

TEST_F(DemoNetworkTest, AFolderThatHoldsOtherFilesOrAFileIsNeverUsed)
{
    const QString other = folder.write(QStringLiteral("other/notes.txt"), "mine");
    const QString otherFolder = folder.filePath(QStringLiteral("other"));
    // A folder holding other files and a path that is a plain file are both rejected under all
    // three modes.
    for (const QString& target : {otherFolder, other}) {
        SCOPED_TRACE(target.toStdString());
        for (const WhenPresent whenPresent : {WhenPresent::Refuse, WhenPresent::Keep, WhenPresent::Replace})
            EXPECT_NE(failureNumberOf([&] { layOutNetwork(seedNetwork(), target, whenPresent); }), 0);
    }
    // After nine failed attempts the folder still holds only notes.txt, with its content
    // unchanged.
    EXPECT_EQ(listed(QDir(otherFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)), "notes.txt");
    QFile notes(other);
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), "mine");
}

TEST_F(DemoNetworkTest, AKeptNetworkIsRegisteredAgainWhereItsEntriesAreLostOrPointElsewhere)
{
    const NetworkLayout layout(networkFolder());
    const QString rostaviaKey = QStringLiteral("Software\\Ardentel\\Rostavia");
    const QString vandrelKey = QStringLiteral("Software\\Ardentel\\Vandrel\\1.0");
    // Builds the registry key of one server under the servers key.
    const auto serverKey = [](const QString& server) {
        return db::ServerDirectory::serversKey + QLatin1Char('\\') + server;
    };
    // With all entries still in place, Keep reports Kept.
    EXPECT_EQ(layOutNetwork(seedNetwork(), networkFolder(), WhenPresent::Keep), LayoutOutcome::Kept);

    // Damages the registration in three ways: TALVO1's server key is removed, TALVO2's database
    // points elsewhere and Root Path is deleted.
    ASSERT_TRUE(Registry::deleteKey(Hive::LocalMachine, serverKey(talvo1)));
    ASSERT_TRUE(Registry::writeValue(Hive::LocalMachine, serverKey(talvo2), QStringLiteral("Database"),
                                     platform::RegistryValue::text(QStringLiteral("/elsewhere/TalvoDb.sqlite"))));
    ASSERT_TRUE(Registry::deleteValue(Hive::LocalMachine, vandrelKey, QStringLiteral("Root Path")));
    // The administrator's last server is theirs to choose.
    ASSERT_TRUE(Registry::writeValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("TalvoServer"),
                                     platform::RegistryValue::text(talvo3)));

    // Keep now reports RegisteredAgain and restores the database paths, the share and Root Path,
    // but leaves the TalvoServer value that was set by hand.
    EXPECT_EQ(layOutNetwork(seedNetwork(), networkFolder(), WhenPresent::Keep), LayoutOutcome::RegisteredAgain);
    for (const QString& server : {talvo1, talvo2})
        EXPECT_EQ(db::ServerDirectory::resolve(server, QStringLiteral("TalvoDb")).location,
                  layout.databaseFile(server));
    EXPECT_EQ(platform::ServerShares::shareFolder(talvo1), layout.shareFolder(talvo1));
    EXPECT_EQ(registryText(vandrelKey, QStringLiteral("Root Path")), layout.rootPath(talvo1));
    EXPECT_EQ(registryText(rostaviaKey, QStringLiteral("TalvoServer")), talvo3);

    // Only when TalvoServer is missing does Keep write TALVO1 as the last used server.
    ASSERT_TRUE(Registry::deleteValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("TalvoServer")));
    EXPECT_EQ(layOutNetwork(seedNetwork(), networkFolder(), WhenPresent::Keep), LayoutOutcome::RegisteredAgain);
    EXPECT_EQ(registryText(rostaviaKey, QStringLiteral("TalvoServer")), talvo1);

    // A plan of other servers cannot say how the kept network is registered.
    EXPECT_NE(failureNumberOf([&] { layOutNetwork(largeNetwork(30), networkFolder(), WhenPresent::Keep); }), 0);
}

TEST_F(DemoNetworkTest, ALargeNetworkHasTheAskedNumberOfSubscribersOverThreeDialingDomains)
{
    // A plan for 250 subscribers spreads them over 20 servers.
    const NetworkPlan large = largeNetwork(250);
    ASSERT_EQ(large.servers.size(), 20);
    // Laid out in its own folder beside the seed network, under its own server names.
    layOutNetwork(large, folder.filePath(QStringLiteral("large")), WhenPresent::Refuse);

    int subscribers = 0;
    QHash<QString, int> perDomain;
    for (const ServerPlan& server : large.servers) {
        // Each server's own Subscriber table is counted, then summed overall and per dialing
        // domain.
        const int own = countOf(server.name, QStringLiteral("SELECT COUNT(*) FROM Subscriber"));
        subscribers += own;
        perDomain[server.dialingDomain] += own;
    }
    // The counts add up to exactly the asked 250, spread over three domains.
    EXPECT_EQ(subscribers, 250);
    EXPECT_EQ(perDomain.keys().size(), 3);
    // Each server's global view lists every subscriber of its dialing domain, its own and its
    // neighbours'.
    for (const ServerPlan& server : large.servers)
        EXPECT_EQ(countOf(server.name, QStringLiteral("SELECT COUNT(*) FROM vw_Subscriber_Global")),
                  perDomain[server.dialingDomain])
            << server.name.toStdString();
    // TALVO01's global subscribers cover at least six subscriber types.
    EXPECT_GE(
        firstColumnOf(QStringLiteral("TALVO01"), QStringLiteral("SELECT DISTINCT SubscriberType FROM GlobalSubscriber"))
            .size(),
        6);
    // The seed network stays registered beside it.
    EXPECT_EQ(db::ServerDirectory::resolve(talvo1, QStringLiteral("TalvoDb")).location,
              NetworkLayout(networkFolder()).databaseFile(talvo1));
}

TEST(DemoIdsTest, IdsAreNamedByServerKindAndAliasInCanonicalForm)
{
    const QString id = objectId(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith"));
    // Ids ignore the case of the server and alias but differ by server and by object kind.
    EXPECT_EQ(id, objectId(QStringLiteral("talvo1"), ObjectKind::Subscriber, QStringLiteral("ASMITH")));
    EXPECT_NE(id, objectId(talvo2, ObjectKind::Subscriber, QStringLiteral("asmith")));
    EXPECT_NE(id, objectId(talvo1, ObjectKind::PrimaryCallHandler, QStringLiteral("asmith")));
    // 38 characters are the 36 of a dashed GUID plus its braces, all upper case.
    EXPECT_EQ(id.size(), 38);
    EXPECT_EQ(id, id.toUpper());
    EXPECT_TRUE(id.startsWith(QLatin1Char('{')) && id.endsWith(QLatin1Char('}')));
    // A directory id is the bare 32 upper-case hex digits, without braces or dashes.
    const QString directory = directoryId(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith"));
    EXPECT_EQ(directory.size(), 32);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(directory).hasMatch());
}

} // namespace
} // namespace talvo::test
