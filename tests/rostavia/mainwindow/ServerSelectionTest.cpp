/*
 * Tests the server selection behind the server dialog: its caption, the listing that the
 * single-shot timer starts, and the confirm button that first tests a server and only accepts it
 * on a second press once the test passed. Other tests cover what confirming or cancelling writes
 * to the program state and the registry. The fixture helpers record status texts, count finished
 * signals and run the two-press test-and-confirm sequence.
 */
#include "rostavia/mainwindow/ServerSelection.h"
#include "tests/rostavia/mainwindow/ServerDialogFixture.h"

namespace talvo::rostavia::test {
namespace {

class ServerSelectionTest : public ServerDialogFixture {
protected:
    // Every status text shown, in order.
    void watchStatus(ServerSelection& selection)
    {
        // The selection is the connection's context, so the lambda is disconnected when the
        // selection is destroyed.
        QObject::connect(&selection, &ServerSelection::changed, &selection, [this, &selection] {
            // Only a status that differs from the last recorded one is appended, so repeated
            // changed signals with the same text leave one entry.
            if (statusTexts.isEmpty() || statusTexts.last() != selection.status())
                statusTexts << selection.status();
        });
    }

    // Typed or listed, the server is tested and confirmed.
    static void testAndConfirm(ServerSelection& selection, const QString& typed)
    {
        selection.typeServer(typed);
        // The first confirm runs the test. If the test fails, the ASSERT returns from this helper
        // only, so the second confirm, which accepts, runs only after a passed test.
        selection.confirm();
        ASSERT_TRUE(selection.choiceTested()) << selection.status().toStdString();
        selection.confirm();
    }

    void countFinished(ServerSelection& selection)
    {
        // The selection is again the context, so counting stops with it.
        QObject::connect(&selection, &ServerSelection::finished, &selection, [this] { ++finishedCount; });
    }

    QStringList statusTexts;
    // How often the selection asked to close the dialog.
    int finishedCount = 0;
};

TEST_F(ServerSelectionTest, CaptionNamesTheDomainOnlyWhenItIsKnown)
{
    EXPECT_EQ(ServerSelection(QStringLiteral("CORP")).caption(), QStringLiteral("Select Talvo Server (Domain: CORP)"));
    EXPECT_EQ(ServerSelection(QString()).caption(), QStringLiteral("Select Talvo Server"));
}

TEST_F(ServerSelectionTest, ListsTheRegisteredServersSortedOnTheTimersFirstTick)
{
    ServerSelection selection(QStringLiteral("CORP"));
    watchStatus(selection);

    // Until the first tick the list is empty, and confirm is disabled and shows the test caption
    // from string 1020.
    EXPECT_TRUE(selection.tmrGetServers().isActive());
    EXPECT_TRUE(selection.tmrGetServers().isSingleShot());
    EXPECT_EQ(selection.tmrGetServers().interval(), 100);
    EXPECT_TRUE(selection.servers().isEmpty());
    EXPECT_FALSE(selection.confirmEnabled());
    EXPECT_EQ(selection.confirmCaption(), text(1020));

    // Runs the tick's work directly instead of waiting the 100 ms.
    selection.listServersOnFirstTick();

    EXPECT_FALSE(selection.tmrGetServers().isActive());
    EXPECT_EQ(selection.servers(), (QStringList{QStringLiteral("Alpha"), serverName, QStringLiteral("zeta")}));
    // The status first shows string 1061, then the count followed by string 1002, and the next
    // check gives the resulting wording.
    EXPECT_EQ(statusTexts, (QStringList{text(1061), QStringLiteral("3") + text(1002)}));
    EXPECT_EQ(selection.status(), QStringLiteral("3 Servers Found."));
}

TEST_F(ServerSelectionTest, DomainWithoutServersSaysSo)
{
    QString askedDomain;
    // The second constructor argument replaces the server lookup; this one records the domain it
    // was asked for.
    ServerSelection selection(QStringLiteral("CORP"), [&](const QString& domain) {
        askedDomain = domain;
        return QStringList();
    });
    // getServerList asks for strCurrentDomain as set now, not the domain given to the constructor.
    selection.strCurrentDomain = QStringLiteral("BRANCH");
    selection.getServerList();

    EXPECT_EQ(askedDomain, QStringLiteral("BRANCH"));
    EXPECT_TRUE(selection.servers().isEmpty());
    EXPECT_EQ(selection.status(), text(1052));
}

TEST_F(ServerSelectionTest, ReachableServerPassesTheTestAndTurnsTheButtonIntoOk)
{
    ServerSelection selection(QStringLiteral("CORP"));
    selection.listServersOnFirstTick();
    selection.chooseListed(serverName);
    EXPECT_TRUE(selection.confirmEnabled());
    EXPECT_EQ(selection.confirmCaption(), text(1020));

    // A passed test switches the caption to string 1057 and stores the name in strSelectedServer,
    // with both buttons enabled.
    selection.confirm();

    EXPECT_EQ(selection.status(), text(1073) + serverName);
    EXPECT_EQ(selection.confirmCaption(), text(1057));
    EXPECT_EQ(selection.strSelectedServer, serverName);
    EXPECT_TRUE(selection.confirmEnabled());
    EXPECT_TRUE(selection.cancelEnabled());
}

TEST_F(ServerSelectionTest, UnreachableServerShowsTheReasonAndCanBeTestedAgain)
{
    ServerSelection selection(QStringLiteral("CORP"));
    selection.typeServer(QStringLiteral("GONE"));
    selection.confirm();

    // The failure status is the name, string 1005, a line break and then a reason; only that the
    // reason is not empty is checked.
    const QString expectedStart = QStringLiteral("GONE") + text(1005) + QStringLiteral("\r\n");
    EXPECT_TRUE(selection.status().startsWith(expectedStart)) << selection.status().toStdString();
    EXPECT_GT(selection.status().size(), expectedStart.size());
    EXPECT_EQ(selection.confirmCaption(), text(1020));
    EXPECT_TRUE(selection.confirmEnabled());
    EXPECT_TRUE(selection.strSelectedServer.isEmpty());

    selection.confirm(); // still a test, never an OK
    EXPECT_TRUE(selection.status().startsWith(expectedStart));
    // A failed test writes nothing to the registry.
    EXPECT_TRUE(rememberedServer().isEmpty());
}

TEST_F(ServerSelectionTest, ButtonsAreDisabledWhileTheTestRuns)
{
    bool confirmEnabledDuringTest = true;
    bool cancelEnabledDuringTest = true;
    // Set after construction, because the lambda is built before the selection exists; it is only
    // dereferenced once testListed calls the hook.
    ServerSelection* watched = nullptr;
    // The third constructor argument replaces the server test; this one samples both buttons while
    // it runs and reports success.
    ServerSelection selection(QStringLiteral("CORP"), {}, [&](const QString&, const StatusBox&) {
        confirmEnabledDuringTest = watched->confirmEnabled();
        cancelEnabledDuringTest = watched->cancelEnabled();
        return true;
    });
    watched = &selection;

    selection.testListed(serverName); // a double-click tests at once

    EXPECT_FALSE(confirmEnabledDuringTest);
    EXPECT_FALSE(cancelEnabledDuringTest);
    EXPECT_TRUE(selection.confirmEnabled() && selection.cancelEnabled());
    EXPECT_TRUE(selection.choiceTested());
}

TEST_F(ServerSelectionTest, ChangingTheChoiceTakesBackThePassedTest)
{
    ServerSelection selection(QStringLiteral("CORP"));
    selection.listServersOnFirstTick();
    selection.testListed(serverName);
    ASSERT_TRUE(selection.choiceTested());

    // Typing another name, even one that differs only in case, takes back the passed test and
    // returns the button to its test caption.
    selection.typeServer(QStringLiteral("talvo1"));
    EXPECT_EQ(selection.confirmCaption(), text(1020));
    EXPECT_TRUE(selection.confirmEnabled());

    selection.confirm(); // tests the typed name
    selection.confirm(); // and confirms it

    EXPECT_EQ(programState().strCurrentServer, QStringLiteral("talvo1"));
    EXPECT_EQ(rememberedServer(), QStringLiteral("talvo1"));

    // refresh drops the choice, leaving nothing tested and confirm disabled.
    selection.refresh();
    EXPECT_FALSE(selection.choiceTested());
    EXPECT_FALSE(selection.confirmEnabled());
}

TEST_F(ServerSelectionTest, OkMakesTheServerCurrentAndRemembersIt)
{
    ServerSelection selection(QStringLiteral("CORP"));
    countFinished(selection);
    // Set beforehand, so the later check shows that confirming clears it.
    programState().fDialogCanceled = true;

    testAndConfirm(selection, serverName);

    EXPECT_EQ(finishedCount, 1);
    EXPECT_FALSE(programState().fDialogCanceled);
    EXPECT_EQ(programState().strCurrentServer, serverName);
    EXPECT_EQ(rememberedServer(), serverName);
    // A successful confirm shows no message box.
    EXPECT_TRUE(platform::MessageBoxService::takeShown().isEmpty());
}

TEST_F(ServerSelectionTest, CancelLeavesTheRegistryAlone)
{
    ServerSelection selection(QStringLiteral("CORP"));
    countFinished(selection);
    selection.typeServer(serverName);
    // Tested but not confirmed before cancelling.
    selection.confirm();

    selection.cancel();

    EXPECT_EQ(finishedCount, 1);
    // Cancel emits finished once, sets the canceled flag and leaves both the current server and
    // the registry empty.
    EXPECT_TRUE(programState().fDialogCanceled);
    EXPECT_TRUE(programState().strCurrentServer.isEmpty());
    EXPECT_TRUE(rememberedServer().isEmpty());
}

TEST_F(ServerSelectionTest, ChoiceThatCannotBeRememberedIsToldAndStillTaken)
{
    // The test hook always passes, so the choice is tested without reaching a server.
    ServerSelection selection(QStringLiteral("CORP"), {}, [](const QString&, const StatusBox&) { return true; });
    selection.typeServer(serverName);
    selection.confirm();
    // A registry below a plain file cannot be written; the fixture's folder restores it.
    qputenv("TALVO_REGISTRY_ROOT", folder.write(QStringLiteral("plain-file"), "x").toUtf8() + "/registry");
    // Counted only from here, so just the accepting confirm is seen.
    countFinished(selection);

    // The registry write fails. One exclamation box names the server and the TalvoServer value,
    // yet the server still becomes current and finished is emitted once.
    selection.confirm();

    const QList<platform::MessageBoxRequest> shown = platform::MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().text.contains(serverName));
    EXPECT_TRUE(shown.first().text.contains(QStringLiteral("TalvoServer")));
    EXPECT_EQ(shown.first().icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(programState().strCurrentServer, serverName);
    EXPECT_EQ(finishedCount, 1);
}

} // namespace
} // namespace talvo::rostavia::test
