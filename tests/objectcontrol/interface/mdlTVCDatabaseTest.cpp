/*
 * Tests the database helpers of mdlTVCDatabase against demo servers. Covered are opening a
 * connection, row look-ups by object or directory id, parents of objects, mapping standard
 * handlers onto a destination, alias search, remote addresses, schema version, dialing domains,
 * stream paths, removal of global subscriber rows and braces around ids. ControlDatabaseFixture
 * supplies open source and destination connections, idOf for demo ids and newLogText for the log,
 * while FakeServerTest stands in a server whose replies a test sets. Most look-ups are also fed
 * injectedKey and must then find nothing, and failures are checked both in the return value and in
 * the log.
 */
#include "objectcontrol/interface/mdlTVCDatabase.h"

#include "server/embedded/SqliteDatabase.h"
#include "tests/objectcontrol/interface/ControlDatabaseFixture.h"
#include "tests/platform/database/FakeServer.h"

#include <functional>

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;

// Text that would widen the statement if it were joined into it.
const QString injectedKey = QStringLiteral("x' OR '1'='1");

// Reads Alias from the current row; callers check eof first, since an empty set has no row to
// read.
QString aliasOf(const db::Recordset& rows)
{
    return rows.fields().item(QStringLiteral("Alias")).value().toString();
}

class ControlConnectionTest : public ControlDatabaseFixture { };

TEST_F(ControlConnectionTest, OpensTheServerAgainEvenWhenOpen)
{
    // The connection starts open on talvo2, so openTalvoDB must open it again on another server.
    db::Connection connection = connectTo(talvo2);

    ASSERT_TRUE(openTalvoDB(connection, talvo1));

    EXPECT_EQ(connection.state(), db::ObjectState::Open);
    // The server name is compared without regard to case.
    EXPECT_EQ(connection.serverName().compare(talvo1, Qt::CaseInsensitive), 0);
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Entering [mdlTVCDatabase]openTalvoDB")));
}

TEST_F(ControlConnectionTest, ServerThatCannotBeOpenedGivesFalseWithItsReason)
{
    // Makes talvo2 refuse logins for every case of this test.
    server::ServerControls::forServer(talvo2).setLoginRefused(true);
    const struct {
        QString server;
        QString logged;
    } cases[] = {
        {talvo9, QStringLiteral("Error: SQL Server does not exist or access denied.  Server = TALVO9")},
        {talvo2, QStringLiteral("Error: Login failed to Server = TALVO2 [")},
        // The name stays one value: it cannot bring a second server into the connection.
        {QStringLiteral("NOSUCH;Data Source=TALVO1"),
         QStringLiteral("Error: SQL Server does not exist or access denied.  Server = NOSUCH;Data Source=TALVO1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        db::Connection connection;
        // Log text from before the call, so only what this call adds is searched.
        const QString logBefore = newLogText();

        EXPECT_FALSE(openTalvoDB(connection, c.server));

        // A failed open leaves the connection closed, whatever the reason.
        EXPECT_EQ(connection.state(), db::ObjectState::Closed);
        EXPECT_TRUE(newLogText().mid(logBefore.size()).contains(c.logged));
    }
}

class OpenWithWarningTest : public db::test::FakeServerTest {};

TEST_F(OpenWithWarningTest, WarningOfTheServerStillMeansOpen)
{
    // The fake server answers the open with one warning entry.
    server->warnings = {{5701, QStringLiteral("Changed database context to 'TalvoDb'."), QStringLiteral("01000"), 5701}};
    db::Connection connection;

    EXPECT_TRUE(openTalvoDB(connection, QStringLiteral("FAKE1")));

    EXPECT_EQ(connection.state(), db::ObjectState::Open);
    // The warning stays readable in errors() although the open counts as a success.
    EXPECT_EQ(connection.errors().size(), 1);
}

class ControlLookUpTest : public ControlDatabaseFixture {
protected:
    // Object id and directory id of one demo subscriber, shared by the look-up tests.
    const QString alice = idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith"));
    const QString aliceDirectoryId =
        server::demo::directoryId(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith"));
};

TEST_F(ControlLookUpTest, RowSetLookUpsFindTheRowOfTheirKeyAndNothingElse)
{
    using LookUp = std::function<db::Recordset(const QString& key, const db::Connection&)>;
    // All look-ups share one call shape, so the three-argument getSubscriberByDirectoryId is
    // wrapped with its flag fixed.
    const struct {
        const char* name;
        LookUp lookUp;
        QString key;
        QString alias;
    } cases[] = {
        {"getSubscriber", getSubscriber, alice, QStringLiteral("asmith")},
        {"getSubscriberByDirectoryId",
         [](const QString& key, const db::Connection& conn) { return getSubscriberByDirectoryId(key, conn, false); },
         aliceDirectoryId, QStringLiteral("asmith")},
        {"getSubscriberByDirectoryId, dialing domain",
         [](const QString& key, const db::Connection& conn) { return getSubscriberByDirectoryId(key, conn, true); },
         server::demo::directoryId(talvo2, ObjectKind::Subscriber, QStringLiteral("cwhite")), QStringLiteral("cwhite")},
        {"getGlobalSubscriber", getGlobalSubscriber,
         server::demo::directoryId(talvo2, ObjectKind::Subscriber, QStringLiteral("cwhite")), QStringLiteral("cwhite")},
        {"getDistributionListByDirectoryId", getDistributionListByDirectoryId,
         server::demo::directoryId(talvo1, ObjectKind::PublicList, QStringLiteral("salesteam")),
         QStringLiteral("salesteam")},
        {"getDistributionList", getDistributionList,
         idOf(talvo1, ObjectKind::PublicList, QStringLiteral("salesteam")), QStringLiteral("salesteam")},
        {"getCallHandler", getCallHandler, idOf(talvo1, ObjectKind::CallHandler, QStringLiteral("salesch")),
         QStringLiteral("salesch")},
        {"getInterviewHandler", getInterviewHandler,
         idOf(talvo1, ObjectKind::InterviewHandler, QStringLiteral("surveyih")), QStringLiteral("surveyih")},
        {"getDirectoryHandler", getDirectoryHandler,
         idOf(talvo1, ObjectKind::DirectoryHandler, QStringLiteral("directorybyfirstname")),
         QStringLiteral("directorybyfirstname")},
        {"getGlobalLocationObject", getGlobalLocationObject,
         idOf(talvo1, ObjectKind::Location, QStringLiteral("amiseast")), QStringLiteral("amiseast")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each key is looked up through the fixture's source connection and must give a row with
        // the expected alias.
        const db::Recordset found = c.lookUp(c.key, source);
        ASSERT_FALSE(found.eof());
        EXPECT_EQ(aliasOf(found), c.alias);

        // The same look-up given injectedKey must come back empty, which shows the key was matched
        // only as a value.
        EXPECT_TRUE(c.lookUp(injectedKey, source).eof());
    }
}

TEST_F(ControlLookUpTest, SubscriberWithoutIdIsNotLookedUp)
{
    // With no id, getSubscriber hands back a closed row set, while getCallHandler gives one at
    // eof.
    EXPECT_EQ(getSubscriber(QString(), source).state(), db::ObjectState::Closed);
    EXPECT_TRUE(getCallHandler(QString(), source).eof());
}

TEST_F(ControlLookUpTest, LookUpOnAClosedConnectionGivesAClosedRowSetAndLogsWhy)
{
    // Closing the fixture's connection makes every later query on it fail.
    source.close();

    EXPECT_EQ(getCallHandler(idOf(talvo1, ObjectKind::CallHandler, QStringLiteral("salesch")), source).state(),
              db::ObjectState::Closed);

    // The failure does not throw; it shows as a closed row set plus an ERROR entry naming the
    // function.
    EXPECT_TRUE(newLogText().contains(QStringLiteral("ERROR")));
    EXPECT_TRUE(newLogText().contains(QStringLiteral("[mdlTVCDatabase]getCallHandler")));
}

TEST_F(ControlLookUpTest, DirectoryIdsOfSubscribersAndLists)
{
    const QString carol = idOf(talvo2, ObjectKind::Subscriber, QStringLiteral("cwhite"));
    // Alice is local to talvo1, so her directory id comes back with the flag false.
    EXPECT_EQ(getSubscribersDirectoryId(alice, source, false), aliceDirectoryId);
    // Carol belongs to talvo2: without the flag her directory id is not found, with it the global
    // row supplies it.
    EXPECT_EQ(getSubscribersDirectoryId(carol, source, false), QString());
    EXPECT_EQ(getSubscribersDirectoryId(carol, source, true),
              server::demo::directoryId(talvo2, ObjectKind::Subscriber, QStringLiteral("cwhite")));
    // A miss of this kind is not logged as an error.
    EXPECT_FALSE(newLogText().contains(QStringLiteral("ERROR")));

    EXPECT_EQ(getDistributionListsDirectoryId(idOf(talvo1, ObjectKind::PublicList, QStringLiteral("salesteam")),
                                              source),
              server::demo::directoryId(talvo1, ObjectKind::PublicList, QStringLiteral("salesteam")));
    // An unknown list gives an empty string and leaves a log entry naming the function.
    EXPECT_EQ(getDistributionListsDirectoryId(injectedKey, source), QString());
    EXPECT_TRUE(newLogText().contains(QStringLiteral("[mdlTVCDatabase]getDistributionListsDirectoryId")));
}

TEST_F(ControlLookUpTest, PrimaryCallHandlerIsTheSubscribersOwn)
{
    // True only for a subscriber's primary call handler; any other handler, an unknown id or an
    // empty id gives false.
    EXPECT_TRUE(isPrimaryCallHandler(idOf(talvo1, ObjectKind::PrimaryCallHandler, QStringLiteral("asmith")), source));
    EXPECT_FALSE(isPrimaryCallHandler(idOf(talvo1, ObjectKind::CallHandler, QStringLiteral("salesch")), source));
    EXPECT_FALSE(isPrimaryCallHandler(injectedKey, source));
    EXPECT_FALSE(isPrimaryCallHandler(QString(), source));

    source.close();
    // Unlike the look-ups above, which return a closed row set on a closed connection, this one
    // throws Failure.
    EXPECT_THROW(isPrimaryCallHandler(alice, source), Failure);
}

TEST_F(ControlLookUpTest, ParentOfMenuEntriesGreetingsAndCallHandlers)
{
    const QString aliceHandler = idOf(talvo1, ObjectKind::PrimaryCallHandler, QStringLiteral("asmith"));
    const QString templateHandler = idOf(talvo1, ObjectKind::TemplateCallHandler, QStringLiteral("defaulttemplate"));
    // A part's parent is the handler it belongs to; a call handler's parent is its owning
    // subscriber or template, and isSubscriberTemplate tells which.
    const struct {
        const char* name;
        enumTables table;
        QString objectId;
        QString parent;
        bool isTemplate;
    } cases[] = {
        {"menu entry", table_MenuEntry, server::demo::partId(aliceHandler, QStringLiteral("key/1")), aliceHandler,
         false},
        {"messaging rule", table_MessagingRule, server::demo::partId(aliceHandler, QStringLiteral("greeting/Standard")),
         aliceHandler, false},
        {"owned call handler", table_CallHandler, idOf(talvo1, ObjectKind::CallHandler, QStringLiteral("salesch")),
         alice, false},
        {"template's call handler", table_CallHandler, templateHandler,
         idOf(talvo1, ObjectKind::Template, QStringLiteral("defaulttemplate")), true},
        {"unknown call handler", table_CallHandler, injectedKey, QString(), false},
        {"unknown menu entry", table_MenuEntry, injectedKey, QString(), false},
        {"table without parents", table_Subscriber, alice, QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Tables without parents, and ids without a row, give an empty id and false.
        const ParentObject parent = getParentObjectID(c.table, c.objectId, source);
        EXPECT_EQ(parent.objectId, c.parent);
        EXPECT_EQ(parent.isSubscriberTemplate, c.isTemplate);
    }
}

class StandardObjectTest : public ControlDatabaseFixture {
protected:
    // What isNonStandardObject answers, and the destination id it leaves.
    std::pair<bool, QString> mapped(ObjectKind kind, const QString& alias, enumObjectType type)
    {
        // Starts as a marker so a test can tell whether isNonStandardObject wrote the destination
        // id.
        QString destinationId = QStringLiteral("untouched");
        // The object is always taken from talvo1 through source and mapped onto the destination
        // connection.
        const bool nonStandard =
            isNonStandardObject(idOf(talvo1, kind, alias), type, source, destinationId, destination);
        return {nonStandard, destinationId};
    }
};

TEST_F(StandardObjectTest, StandardHandlersMapToTheDestinationsOwn)
{
    const QString untouched = QStringLiteral("untouched");
    // A standard handler gives false, with the id of the same-alias handler on talvo2.
    EXPECT_EQ(mapped(ObjectKind::CallHandler, QStringLiteral("operatorch"), objecttypeCallHandler),
              std::make_pair(false, idOf(talvo2, ObjectKind::CallHandler, QStringLiteral("operatorch"))));
    EXPECT_EQ(mapped(ObjectKind::DirectoryHandler, QStringLiteral("directorybylastname"), objecttypeDirectoryHandler),
              std::make_pair(false, idOf(talvo2, ObjectKind::DirectoryHandler, QStringLiteral("directorybylastname"))));
    // Handlers only the source has are non-standard and leave the destination id untouched; an id
    // with no row counts the same.
    EXPECT_EQ(mapped(ObjectKind::CallHandler, QStringLiteral("salesch"), objecttypeCallHandler),
              std::make_pair(true, untouched));
    EXPECT_EQ(mapped(ObjectKind::InterviewHandler, QStringLiteral("surveyih"), objecttypeInterviewHandler),
              std::make_pair(true, untouched));
    EXPECT_EQ(mapped(ObjectKind::CallHandler, QStringLiteral("nosuchch"), objecttypeCallHandler),
              std::make_pair(true, untouched));
}

TEST_F(StandardObjectTest, AliasCountsWithoutRegardToCaseAndMayBeMissingOnTheDestination)
{
    // Mixed case in the source alias still maps, so the match ignores case.
    source.execute(QStringLiteral("UPDATE CallHandler SET Alias = 'OperatorCH' WHERE CallHandlerObjectId = ?"),
                   {idOf(talvo1, ObjectKind::CallHandler, QStringLiteral("operatorch"))});
    EXPECT_EQ(mapped(ObjectKind::CallHandler, QStringLiteral("operatorch"), objecttypeCallHandler),
              std::make_pair(false, idOf(talvo2, ObjectKind::CallHandler, QStringLiteral("operatorch"))));

    // With the alias gone from the destination, the handler still counts as standard but the
    // destination id is cleared to empty.
    destination.execute(QStringLiteral("UPDATE CallHandler SET Alias = 'retired' WHERE Alias = 'goodbyech'"));
    EXPECT_EQ(mapped(ObjectKind::CallHandler, QStringLiteral("goodbyech"), objecttypeCallHandler),
              std::make_pair(false, QString()));
}

TEST_F(StandardObjectTest, FindsHandlersByAliasForTheirTypeOnly)
{
    EXPECT_EQ(findObjectIdByAlias(QStringLiteral("surveyih"), objecttypeInterviewHandler, source),
              idOf(talvo1, ObjectKind::InterviewHandler, QStringLiteral("surveyih")));
    // The alias exists only as an interview handler, so a call-handler search finds nothing, and a
    // subscriber alias gives empty too.
    EXPECT_EQ(findObjectIdByAlias(QStringLiteral("surveyih"), objecttypeCallHandler, source), QString());
    EXPECT_EQ(findObjectIdByAlias(QStringLiteral("asmith"), objecttypeSubscriber, source), QString());
    EXPECT_EQ(findObjectIdByAlias(injectedKey, objecttypeCallHandler, source), QString());
}

class ServerFactsTest : public ControlDatabaseFixture { };

TEST_F(ServerFactsTest, RemoteAddressTakesTheLocationsExtension)
{
    const QString amisEast = idOf(talvo1, ObjectKind::Location, QStringLiteral("amiseast"));
    // The part before the first underscore becomes the location's extension: AMIS:123_5551234
    // gives AMIS:403_5551234.
    EXPECT_EQ(constructRemoteAddress(QStringLiteral("AMIS:123_5551234"), amisEast, source),
              QStringLiteral("AMIS:403_5551234"));
    // A bare number gets prefix and extension added: 5551234 gives AMIS:403_5551234.
    EXPECT_EQ(constructRemoteAddress(QStringLiteral("5551234"), amisEast, source), QStringLiteral("AMIS:403_5551234"));
    // Only the first underscore splits, so 555_1234 is kept whole.
    EXPECT_EQ(constructRemoteAddress(QStringLiteral("AMIS:123_555_1234"), amisEast, source),
              QStringLiteral("AMIS:403_555_1234"));
    // An unknown location gives an empty address.
    EXPECT_EQ(constructRemoteAddress(QStringLiteral("AMIS:123_5551234"), injectedKey, source), QString());
}

TEST_F(ServerFactsTest, SchemaVersionHasThreeDigitsEachAndIsEmptyWithoutServersRow)
{
    // Each part is padded to three digits, as in 003.012; the two demo servers differ.
    EXPECT_EQ(getSchemaVersion(source), QStringLiteral("003.012"));
    EXPECT_EQ(getSchemaVersion(destination), QStringLiteral("003.010"));

    // With no Servers row there is no version to read, and an empty string results.
    source.execute(QStringLiteral("DELETE FROM Servers"));
    EXPECT_EQ(getSchemaVersion(source), QString());
}

TEST_F(ServerFactsTest, DialingDomainOfEachKindOfObject)
{
    const struct {
        const char* name;
        QString objectId;
        enumObjectType type;
        QString dialingDomain;
    } cases[] = {
        {"subscriber", idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith")), objecttypeSubscriber,
         QStringLiteral("East")},
        {"call handler", idOf(talvo1, ObjectKind::CallHandler, QStringLiteral("salesch")), objecttypeCallHandler,
         QStringLiteral("East")},
        {"interview handler", idOf(talvo1, ObjectKind::InterviewHandler, QStringLiteral("surveyih")),
         objecttypeInterviewHandler, QStringLiteral("East")},
        {"directory handler", idOf(talvo1, ObjectKind::DirectoryHandler, QStringLiteral("directorybyfirstname")),
         objecttypeDirectoryHandler, QStringLiteral("East")},
        {"public list", idOf(talvo1, ObjectKind::PublicList, QStringLiteral("salesteam")),
         objecttypePublicDistributionList, QString()},
        {"unknown subscriber", injectedKey, objecttypeSubscriber, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Handlers and subscribers of talvo1 give East; a public list or an unknown id gives an
        // empty name.
        EXPECT_EQ(getDialingDomainName(c.objectId, c.type, source), c.dialingDomain);
    }
    const QString talvo3 = QStringLiteral("TALVO3");
    // A third server is opened just for this check and gives its own domain.
    EXPECT_EQ(getDialingDomainName(idOf(talvo3, ObjectKind::Subscriber, QStringLiteral("ewest")), objecttypeSubscriber,
                                   connectTo(talvo3)),
              QStringLiteral("West"));
}

TEST_F(ServerFactsTest, StreamPathIsReadAndWrittenByKey)
{
    const QString alice = idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith"));
    const QString recorded = getStreamFile(StreamFileTable::subscriber, alice, source);
    // The stored path is relative, beginning with Streams\.
    EXPECT_TRUE(recorded.startsWith(QStringLiteral("Streams\\"))) << recorded.toStdString();
    // A subscriber with no recorded stream gives an empty string.
    EXPECT_EQ(getStreamFile(StreamFileTable::subscriber, idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("bjones")),
                            source),
              QString());

    // The apostrophe checks that the path is stored and read back exactly.
    const QString written = QStringLiteral("Streams\\O'Brien.wav");
    EXPECT_TRUE(setStreamFile(StreamFileTable::subscriber, alice, written, source));
    EXPECT_EQ(getStreamFile(StreamFileTable::subscriber, alice, source), written);
    // Messaging rules are addressed by a part id under the owning primary call handler.
    EXPECT_TRUE(
        setStreamFile(StreamFileTable::messagingRule,
                      server::demo::partId(idOf(talvo1, ObjectKind::PrimaryCallHandler, QStringLiteral("asmith")),
                                           QStringLiteral("greeting/Busy")),
                      written, source));
    // Exactly one rule row now holds the path, so the write touched only the Busy greeting.
    EXPECT_EQ(countOf(source, QStringLiteral("vw_MessagingRule WHERE StreamPath = ?"), {written}), 1);
}

TEST_F(ServerFactsTest, StreamPathFailuresAreLoggedAndReported)
{
    // An unknown key gives an empty string and a log entry naming the function.
    EXPECT_EQ(getStreamFile(StreamFileTable::callHandler, injectedKey, source), QString());
    EXPECT_TRUE(newLogText().contains(QStringLiteral("[mdlTVCDatabase]getStreamFile")));

    source.close();
    // On a closed connection the write reports false and logs under setStreamFile.
    EXPECT_FALSE(setStreamFile(StreamFileTable::callHandler, injectedKey, QStringLiteral("Streams\\x.wav"), source));
    EXPECT_TRUE(newLogText().contains(QStringLiteral("[mdlTVCDatabase]setStreamFile")));
}

class GlobalRowRemovalTest : public ControlDatabaseFixture {
protected:
    // Carol White of TALVO2 as TALVO1 knows her: a global row and its extension.
    const QString carol = idOf(talvo2, ObjectKind::Subscriber, QStringLiteral("cwhite"));

    // Counts of Carol's global row and of her extensions on talvo1, read through source.
    int globalRows()
    {
        return countOf(source, QStringLiteral("GlobalSubscriber WHERE SubscriberObjectId = ?"), {carol});
    }
    int extensions() { return countOf(source, QStringLiteral("DtmfAccessId WHERE ParentObjectId = ?"), {carol}); }
};

TEST_F(GlobalRowRemovalTest, RemovesTheRowAndItsExtensions)
{
    // Preconditions from the demo data: one global row and at least one extension.
    ASSERT_EQ(globalRows(), 1);
    ASSERT_GT(extensions(), 0);

    EXPECT_TRUE(deleteGlobalSubscriberData(carol, source));

    EXPECT_EQ(globalRows(), 0);
    EXPECT_EQ(extensions(), 0);
}

TEST_F(GlobalRowRemovalTest, ExtensionsGoEvenWithoutAGlobalRow)
{
    // The global row goes first; the extensions must still be deleted.
    source.execute(QStringLiteral("DELETE FROM GlobalSubscriber WHERE SubscriberObjectId = ?"), {carol});

    EXPECT_TRUE(deleteGlobalSubscriberData(carol, source));

    EXPECT_EQ(extensions(), 0);
}

TEST_F(GlobalRowRemovalTest, AFailingDeletionLeavesBoth)
{
    {
        // A separate handle on talvo1's database file adds a trigger that aborts any extension
        // removal; the block ends the handle's scope before the test goes on.
        server::SqliteDatabase database(databaseFileOf(talvo1), server::SqliteDatabase::OpenMode::Existing);
        database.executeScript(QStringLiteral("CREATE TRIGGER refuse_extension_removal BEFORE DELETE ON DtmfAccessId "
                                              "BEGIN SELECT RAISE(ABORT, 'extensions are kept'); END"));
    }
    const int extensionsBefore = extensions();

    // The aborted removal makes the call return false.
    EXPECT_FALSE(deleteGlobalSubscriberData(carol, source));

    // The global row remains as well, so a failed extension removal leaves both tables unchanged.
    EXPECT_EQ(globalRows(), 1);
    EXPECT_EQ(extensions(), extensionsBefore);
    // The trigger's message reaches the log.
    EXPECT_TRUE(newLogText().contains(QStringLiteral("extensions are kept")));
}

TEST(BracesTest, AddsAndStripsOnlyWhatIsMissingOrThere)
{
    const struct {
        QString id;
        QString braced;
        QString bare;
    } cases[] = {
        {QStringLiteral("abc"), QStringLiteral("{abc}"), QStringLiteral("abc")},
        {QStringLiteral("{abc"), QStringLiteral("{abc}"), QStringLiteral("abc")},
        {QStringLiteral("abc}"), QStringLiteral("{abc}"), QStringLiteral("abc")},
        {QStringLiteral("{abc}"), QStringLiteral("{abc}"), QStringLiteral("abc")},
    };
    // A brace missing on either side is added and present ones are stripped, so already braced or
    // bare ids pass unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(addBraces(c.id), c.braced);
        EXPECT_EQ(stripBraces(c.id), c.bare);
    }
    // Empty input throws Failure, as does stripping a lone brace.
    EXPECT_THROW(addBraces(QString()), Failure);
    EXPECT_THROW(stripBraces(QString()), Failure);
    EXPECT_THROW(stripBraces(QStringLiteral("{")), Failure);
}

} // namespace
} // namespace talvo::objectcontrol::test
