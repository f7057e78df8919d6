/*
 * Tests createSubscriber. It creates a subscriber on a server from a Dictionary of user values,
 * waits for the directory sync to link it, and removes it again or warns when the sync fails. The
 * fixture points the shared StatusBarHolder at its own status bar and keeps the user Dictionary
 * that each import writes back into, such as its sync ticket. import() scripts the server's
 * KvSqlChangeWriter before calling createSubscriber. Tests check the server's tables, the
 * ServerControls procedure journal, the messages taken from MessageBoxService and the log. Cases
 * that import the alias again first delete the earlier subscriber and start from a fresh
 * directoryUser().
 */
#include "importcontrol/database/SubscriberCreation.h"

#include "common/localize/Localize.h"
#include "common/util/Utilities.h"
#include "importcontrol/control/StatusBarHolder.h"
#include "platform/Registry.h"
#include "platform/database/Command.h"
#include "platform/database/ServerDirectory.h"
#include "server/sync/DirectoryLink.h"
#include "server/sync/SyncOutcome.h"
#include "tests/importcontrol/ImportDatabaseFixture.h"
#include "tests/support/FakeClock.h"

#include <functional>

namespace talvo::importcontrol::test {
namespace {

using platform::MessageBoxRequest;
using platform::MessageBoxService;
using server::ProcedureSwitch;
using server::ServerControls;
using server::SyncOutcome;

const QString alias = QStringLiteral("jdoe");

class SubscriberCreationTest : public ImportDatabaseFixture {
protected:
    // Registers the fixture's status bar, so each test can check that panel 2 is left empty after
    // the import.
    SubscriberCreationTest() { StatusBarHolder::shared().setStatusBarRef(&statusBar); }

    // A directory user as the Import Subscriber dialog completes it.
    static Dictionary directoryUser()
    {
        Dictionary user;
        setDictItem(user, UserInfoKey::Alias, alias);
        setDictItem(user, UserInfoKey::FirstName, QStringLiteral("John"));
        // The apostrophe in the surname tests quoting. The list member's display name is later
        // matched as 'John O''Doe'.
        setDictItem(user, UserInfoKey::LastName, QStringLiteral("O'Doe"));
        setDictItem(user, UserInfoKey::DisplayName, QStringLiteral("John O'Doe"));
        setDictItem(user, UserInfoKey::SmtpAddress, QStringLiteral("jdoe@east.example"));
        setDictItem(user, UserInfoKey::Extension, QStringLiteral("1500"));
        setDictItem(user, UserInfoKey::Template, QStringLiteral("defaulttemplate"));
        return user;
    }

    // Scripts the outcomes on the writer of the connection's server, then imports the fixture's
    // user. The default is a sync done at the first read with bridge networking off.
    bool import(db::Connection& server, const QList<SyncOutcome>& outcomes = {SyncOutcome::doneAtRead(1)},
                bool bridgeNetworking = false)
    {
        server::KvSqlChangeWriter::forServer(server.serverName()).scriptNext(outcomes);
        return createSubscriber(user, server, bridgeNetworking);
    }

    int subscribersNamed(db::Connection& server)
    {
        return countOf(server, QStringLiteral("Subscriber WHERE Alias = ?"), {alias});
    }

    // What the import left of the user on the server, besides the subscriber row.
    int rowsLeftOf(db::Connection& server)
    {
        // Sums the five tables an import touches besides Subscriber. A removed or rolled-back
        // import must leave all of them at zero.
        return countOf(server, QStringLiteral("CallHandler WHERE Alias = ?"), {alias})
               + countOf(server, QStringLiteral("GlobalSubscriber WHERE Alias = ?"), {alias})
               + countOf(server, QStringLiteral("DtmfAccessId WHERE DtmfAccessId = '1500'"))
               + countOf(server, QStringLiteral("SystemDlistMember WHERE Alias = ?"), {alias})
               + countOf(server, QStringLiteral("DirectorySyncTicket"));
    }

    // Removes an imported user again, as the server removes a subscriber.
    void removeImported(db::Connection& server)
    {
        // Calls sp_DeleteSubscriber with the object id found by alias, removing the user as the
        // server does, so the next case can import the same alias.
        db::Command removal;
        removal.setActiveConnection(server);
        removal.setCommandText(QStringLiteral("sp_DeleteSubscriber"));
        removal.setCommandType(db::CommandType::StoredProc);
        removal.parameters()
            .item(QStringLiteral("@SubscriberObjectId"))
            .setValue(valueOf(server, QStringLiteral("SELECT SubscriberObjectId FROM Subscriber WHERE Alias = ?"),
                              {alias}));
        removal.execute();
    }

    static MessageBoxRequest onlyMessage()
    {
        // takeShown empties the list, so each call sees only messages shown since the last call.
        // The test fails unless exactly one message was shown, and value(0) gives a default
        // request when there is none.
        const QList<MessageBoxRequest> shown = MessageBoxService::takeShown();
        EXPECT_EQ(shown.size(), 1);
        return shown.value(0);
    }

    talvo::test::FakeClock clock;
    PanelStatusBar statusBar{2};
    Dictionary user = directoryUser();
};

TEST_F(SubscriberCreationTest, ImportedSubscriberIsLinkedCorrectedAndInItsTemplatesLists)
{
    const struct {
        const char* name;
        bool procedureAnswersRow;
    } cases[] = {{"the procedure answers the new row", true}, {"the row is read by its alias", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case imports the same alias, so the first case's subscriber is removed first.
        if (subscribersNamed(importServer) > 0)
            removeImported(importServer);
        user = directoryUser();
        // When the procedure returns no result set, createSubscriber has to read the new row back
        // by its alias.
        ServerControls::forServer(talvo1).setSwitch(QStringLiteral("sp_CreateSubscriber"),
                                                    ProcedureSwitch::ReturnsNoResultSet, !c.procedureAnswersRow);
        // The template's alternate greeting rule expires; the new subscriber's must not.
        importServer.execute(QStringLiteral("UPDATE ContactRule SET TimeExpires = '2030-01-01' WHERE Alias = "
                                            "'Alternate' AND ParentObjectId = (SELECT CallHandlerObjectId FROM "
                                            "SubscriberTemplate WHERE Alias = 'defaulttemplate')"));

        EXPECT_TRUE(import(importServer));

        // The DirectoryId must be the one the directory sync assigns for this alias.
        EXPECT_EQ(valueOf(importServer, QStringLiteral("SELECT DirectoryId FROM Subscriber WHERE Alias = ?"), {alias}),
                  server::directoryIdOf(alias));
        // The import stores the ticket into the dictionary as 38 characters, the length of a GUID
        // written with braces.
        EXPECT_EQ(user.item(UserInfoKey::DirectorySyncTicket).toString().size(), 38);
        // The ticket row is removed once the sync has finished.
        EXPECT_EQ(countOf(importServer, QStringLiteral("DirectorySyncTicket")), 0);
        const QString handler = QStringLiteral("(SELECT CallHandlerObjectId FROM Subscriber WHERE Alias = 'jdoe')");
        EXPECT_EQ(valueOf(importServer,
                          QStringLiteral("SELECT Undeletable FROM CallHandler WHERE CallHandlerObjectId = ") + handler)
                      .toInt(),
                  0);
        EXPECT_TRUE(valueOf(importServer, QStringLiteral("SELECT TimeExpires FROM ContactRule WHERE Alias = "
                                                         "'Alternate' AND ParentObjectId = ")
                                              + handler)
                        .isNull());
        // The member's directory id is not known inside the transaction: Null, never ''.
        EXPECT_EQ(countOf(importServer,
                          QStringLiteral("SystemDlistMember m JOIN SystemDList l ON l.SystemDListObjectId = "
                                         "m.ParentObjectId WHERE m.ObjectId = (SELECT SubscriberObjectId FROM "
                                         "Subscriber WHERE Alias = 'jdoe') AND m.ParentAlias = 'allsubscribers' "
                                         "AND m.DirectoryId IS NULL AND m.ParentDirectoryId = l.DirectoryId "
                                         "AND m.Alias = 'jdoe' AND m.DisplayName = 'John O''Doe'")),
                  1);
        EXPECT_TRUE(MessageBoxService::takeShown().isEmpty());
        EXPECT_TRUE(statusBar.panelText(2).isEmpty());
    }
    // The log records the sync result 0 with its text.
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Directory Sync Result = 0 :Success")));
}

TEST_F(SubscriberCreationTest, SubscriberThatDidNotSynchroniseIsRemovedAndTheMessageSaysSo)
{
    const struct {
        const char* name;
        SyncOutcome outcome;
        const char* copiedLine; // from the server's own sync log
    } cases[] = {
        {"sync error", SyncOutcome::error(3, QStringLiteral("Access denied")), "Result = 3 :Access denied"},
        {"no directory user", SyncOutcome::noDirectoryId(), "Subscriber jdoe: no directory object found"},
        {"no answer", SyncOutcome::never(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user = directoryUser();

        // Each outcome fails the import. The subscriber and all its rows are removed, and the
        // message has title 1058 and starts with 1054 and 1100. It contains 1056 but not 1055,
        // because the removal happened after the commit, not as a rollback.
        EXPECT_FALSE(import(importServer, {c.outcome}));

        EXPECT_EQ(subscribersNamed(importServer), 0);
        EXPECT_EQ(rowsLeftOf(importServer), 0);
        const MessageBoxRequest message = onlyMessage();
        EXPECT_EQ(message.title, myLoadString(1058));
        EXPECT_TRUE(message.text.startsWith(myLoadString(1054) + QStringLiteral("\r\n") + myLoadString(1100)));
        EXPECT_TRUE(message.text.contains(myLoadString(1056)));
        EXPECT_FALSE(message.text.contains(myLoadString(1055))) << "nothing was rolled back";
        // When the server logged a sync result, that line is copied into the log under
        // SQLSYNK.TXT. With no answer there is nothing to copy.
        if (c.copiedLine) {
            EXPECT_TRUE(logged(QStringLiteral("SQLSYNK.TXT"), QLatin1String(c.copiedLine)));
        }
        EXPECT_TRUE(statusBar.panelText(2).isEmpty());
    }
}

TEST_F(SubscriberCreationTest, ErrorBeforeTheCommitLeavesNothingOnTheServer)
{
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* cause; // in the message's error line
    } cases[] = {
        // The subscriber and its call handler are made when the membership is refused.
        {"a default list refuses the subscriber",
         [&] {
             importServer.execute(QStringLiteral("CREATE TRIGGER RefuseMembership BEFORE INSERT ON SystemDlistMember "
                                                 "BEGIN SELECT RAISE(ABORT, 'membership refused'); END"));
         },
         "jdoe could not be added to the public distribution list allsubscribers: "},
        {"the procedure fails",
         [&] { ServerControls::forServer(talvo1).setRaisesError(QStringLiteral("sp_CreateSubscriber"), 50000); },
         "sp_CreateSubscriber failed with error 50000"},
        // The procedure has made the subscriber when its row cannot be read back.
        {"the new row cannot be read",
         [&] {
             ServerControls::forServer(talvo1).setRaisesError(QStringLiteral("sp_CreateSubscriber"), std::nullopt);
             ServerControls::forServer(talvo1).setSwitch(QStringLiteral("sp_CreateSubscriber"),
                                                         ProcedureSwitch::ReturnsNoResultSet, true);
             importServer.execute(QStringLiteral("DROP VIEW vw_Subscriber"));
         },
         "vw_Subscriber"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The arrangements add up across cases: the trigger stays in place, and the third case
        // clears the procedure error set by the second so that creation reaches the read-back.
        c.arrange();
        user = directoryUser();

        EXPECT_FALSE(import(importServer));

        EXPECT_EQ(subscribersNamed(importServer), 0);
        EXPECT_EQ(rowsLeftOf(importServer), 0);
        const MessageBoxRequest message = onlyMessage();
        EXPECT_EQ(message.title, myLoadString(1061));
        EXPECT_EQ(message.icon, platform::MessageIcon::Critical);
        // A failure before the commit shows title 1061 with a critical icon. The text starts with
        // 1059 and 1055, followed after a blank line by 1060, and then includes the case's cause.
        EXPECT_TRUE(message.text.startsWith(myLoadString(1059) + QStringLiteral("\r\n") + myLoadString(1055)
                                            + QStringLiteral("\r\n\r\n") + myLoadString(1060)));
        EXPECT_TRUE(message.text.contains(QLatin1String(c.cause))) << qPrintable(message.text);
        EXPECT_TRUE(statusBar.panelText(2).isEmpty());
    }
    // No transaction is left open on the connection.
    EXPECT_NO_THROW(importServer.beginTrans());
    importServer.rollbackTrans();
}

TEST_F(SubscriberCreationTest, ASubscriberLinkedWithoutTheServersConfirmationIsImportedWithAWarning)
{
    // The server links the subscriber but does not answer its ticket as it should.
    importServer.execute(QStringLiteral("CREATE TRIGGER LinkAtOnce AFTER INSERT ON Subscriber BEGIN UPDATE Subscriber "
                                        "SET DirectoryId = '0123456789ABCDEF0123456789ABCDEF' WHERE SubscriberObjectId "
                                        "= NEW.SubscriberObjectId; END"));
    const struct {
        const char* name;
        SyncOutcome outcome;
        QString cause;
    } cases[] = {
        {"no answer", SyncOutcome::never(), QStringLiteral("it did not answer in time.")},
        {"sync error", SyncOutcome::error(3, QStringLiteral("Access denied")),
         QStringLiteral("it reported error 3: Access denied")},
        {"ticket not read", SyncOutcome::readFails(1),
         QStringLiteral("its ticket could not be read: The connection to the Talvo server TALVO1 was broken.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (subscribersNamed(importServer) > 0)
            removeImported(importServer);
        user = directoryUser();

        // The trigger links the subscriber at insert, so without confirmation the import is kept.
        // It shows an exclamation titled "Directory Sync Not Confirmed": string 1119, the cause, a
        // blank line, then 1056.
        EXPECT_TRUE(import(importServer, {c.outcome}));

        EXPECT_EQ(subscribersNamed(importServer), 1);
        const MessageBoxRequest message = onlyMessage();
        EXPECT_EQ(message.title, QStringLiteral("Directory Sync Not Confirmed"));
        EXPECT_EQ(message.icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(message.text, myLoadString(1119) + c.cause + QStringLiteral("\r\n\r\n") + myLoadString(1056));
        EXPECT_TRUE(statusBar.panelText(2).isEmpty());
    }
}

TEST_F(SubscriberCreationTest, FailedRemovalAfterTheCommitIsReportedAndNotRolledBack)
{
    // The removal after a failed sync is made to fail, so the committed subscriber stays. The
    // message reports 1101 and 1060 with the procedure's error, omits 1100, and nothing is logged
    // as rolled back.
    ServerControls::forServer(talvo1).setRaisesError(QStringLiteral("sp_DeleteSubscriber"), 50000);

    EXPECT_FALSE(import(importServer, {SyncOutcome::error(3, QStringLiteral("Access denied"))}));

    EXPECT_EQ(subscribersNamed(importServer), 1) << "the committed subscriber stays";
    const MessageBoxRequest message = onlyMessage();
    EXPECT_EQ(message.title, myLoadString(1058));
    EXPECT_TRUE(message.text.contains(myLoadString(1101) + QStringLiteral("\r\n") + myLoadString(1060)));
    EXPECT_TRUE(message.text.contains(QStringLiteral("sp_DeleteSubscriber failed with error 50000")));
    EXPECT_FALSE(message.text.contains(myLoadString(1100)));
    EXPECT_FALSE(newLogText().contains(QStringLiteral("rolled back")));
}

TEST_F(SubscriberCreationTest, SyncLogCopiedIsTheImportServersOrTheMessageSaysThereIsNone)
{
    // A failed import to the destination copies that server's sync result 7 into the log, and the
    // message mentions the copy with 1056.
    EXPECT_FALSE(import(destination, {SyncOutcome::error(7, QStringLiteral("TALVO2 refused"))}));
    EXPECT_TRUE(onlyMessage().text.contains(myLoadString(1056)));
    EXPECT_TRUE(logged(QStringLiteral("SQLSYNK.TXT"), QStringLiteral("Result = 7 :TALVO2 refused")));

    // Deleting the Share value under talvo2's server key leaves no sync log to copy, so the
    // message says 1102 instead of 1056.
    platform::Registry::deleteValue(platform::Hive::LocalMachine,
                                    db::ServerDirectory::serversKey + QStringLiteral("\\") + talvo2,
                                    QStringLiteral("Share"));
    user = directoryUser();
    EXPECT_FALSE(import(destination, {SyncOutcome::error(7, QStringLiteral("TALVO2 refused"))}));
    const MessageBoxRequest message = onlyMessage();
    EXPECT_TRUE(message.text.contains(myLoadString(1102)));
    EXPECT_FALSE(message.text.contains(myLoadString(1056)));
}

TEST_F(SubscriberCreationTest, BridgeValuesReachTheServerOnlyWithBridgeNetworking)
{
    const struct {
        const char* name;
        bool bridgeNetworking;
        QString nodeSerialNumber;
        QString legacyMailbox;
        QVariant sentNode;
        QVariant sentMailbox;
    } cases[] = {
        {"off", false, QStringLiteral("12345"), QStringLiteral("5550002"), QVariant(), QVariant()},
        {"on", true, QStringLiteral("12345"), QStringLiteral("5550002"), QStringLiteral("12345"),
         QStringLiteral("5550002")},
        {"on, left empty", true, QString(""), QString(""), QString(""), QString("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (subscribersNamed(importServer) > 0)
            removeImported(importServer);
        // The journal is reset, so the search below finds this case's creation call.
        ServerControls::forServer(talvo1).reset();
        user = directoryUser();
        // With bridge networking off, the node and mailbox are sent as null whatever the user
        // holds. With it on, they are sent as given, and empty strings stay empty instead of
        // becoming null.
        setDictItem(user, UserInfoKey::RemoteNodeId, c.nodeSerialNumber);
        setDictItem(user, UserInfoKey::LegacyMailbox, c.legacyMailbox);

        EXPECT_TRUE(import(importServer, {SyncOutcome::doneAtRead(1)}, c.bridgeNetworking));

        const auto calls = ServerControls::forServer(talvo1).journal();
        const auto creation = std::find_if(calls.cbegin(), calls.cend(), [](const server::JournalEntry& entry) {
            return entry.procedure == QLatin1String("sp_CreateSubscriber");
        });
        ASSERT_NE(creation, calls.cend());
        // Returns the named argument's value from the creation call. A parameter that was not
        // declared yields a marker string, so a missing parameter cannot pass as null.
        const auto sent = [&](const char* parameter) {
            for (const db::ArgumentValue& argument : creation->arguments)
                if (argument.name == QLatin1String(parameter))
                    return argument.value;
            return QVariant(QStringLiteral("not declared"));
        };
        EXPECT_EQ(sent("@RemoteNodeId"), c.sentNode);
        EXPECT_EQ(sent("@LegacyMailbox"), c.sentMailbox);
        // Every case sends no mailbox DN, sends the alias as @Uid and asks for directory sync with
        // 1.
        EXPECT_TRUE(sent("@MailboxDn").isNull());
        EXPECT_EQ(sent("@Uid"), alias);
        EXPECT_EQ(sent("@DirectorySync").toInt(), 1);
    }
}

} // namespace
} // namespace talvo::importcontrol::test
