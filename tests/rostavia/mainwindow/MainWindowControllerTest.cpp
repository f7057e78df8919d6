/*
 * Drives MainWindowController over the demo network loaded by MainWindowFixture, covering tree
 * clicks and the Search, Refresh, Connect, View and location commands. It checks that the tree
 * selection, the listed node, the subscriber grid, the menus, the caption and the remembered
 * server move together. Modal dialogs are answered by callbacks queued with whenShown before the
 * command that opens them, and message boxes are scripted. Opened addresses are collected in
 * opened, with openSucceeds deciding whether the open works. selectedKey is the tree's selection
 * and currentKey the node the grid lists; several tests show them parting after a right click and
 * meeting again afterwards.
 */
#include "common/localize/Localize.h"
#include "common/splash/frmSplash.h"
#include "tests/rostavia/mainwindow/MainWindowFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QSignalSpy>
#include <QUrl>

namespace talvo::rostavia::test {
namespace {

QString splashText()
{
    // Reads the status label of the splash form, where connection failures are reported; the
    // findChild result is used without a null check.
    return splash().findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
}

class MainWindowControllerTest : public MainWindowFixture {
protected:
    // Search from the selected node, confirmed with an alias pattern.
    void searchByAlias(const QString& pattern)
    {
        // The callback is queued before mnuSearch_Click because the dialog runs modally: the
        // zero-delay timer fires inside the dialog's own event loop. It then ticks and fills
        // criterion 0 and presses OK.
        whenShown([pattern] {
            SearchEditor& editor = searchDialog().editor();
            editor.setTicked(0, true);
            editor.setValue(0, pattern);
            editor.ok();
        });
        controller.mnuSearch_Click();
    }
};

TEST_F(MainWindowControllerTest, LoadingSelectsTheConnectedServerAndListsItsSubscribers)
{
    // After load, both the selection and the listed node are the connected server.
    EXPECT_EQ(selectedKey(), talvo1Key);
    EXPECT_EQ(currentKey(), talvo1Key);
    EXPECT_TRUE(listedAliases().contains(QStringLiteral("asmith")));
    // ewest is listed only once TALVO3 is connected (see the Connect test), so the grid holds just
    // the connected server's subscribers.
    EXPECT_FALSE(listedAliases().contains(QStringLiteral("ewest")));
    // The status is the grid's row count followed by string 1004; with 5 rows it would be "5" plus
    // that string.
    EXPECT_EQ(controller.status().text(),
              QString::number(controller.grid().model().rowCount()) + myLoadString(1004));
    EXPECT_TRUE(controller.grid().multiSelect());
    EXPECT_TRUE(controller.menus().mnuConnectToThisTalvoServer.isEnabled());
    // The caption is string 1043, eight spaces, "(", string 1124, the server name and ")"; later
    // tests check only its ending.
    EXPECT_EQ(controller.caption(), myLoadString(1043) + QStringLiteral("        (") + myLoadString(1124)
                                        + talvo1 + QStringLiteral(")"));
}

TEST_F(MainWindowControllerTest, SplashLoadsWithTheProgramNameOverTheWaitText)
{
    // The splash is unloaded first, so the texts checked are those it starts with rather than any
    // left from the fixture's load.
    unloadSplash();
    EXPECT_EQ(splash().findChild<QGroupBox*>(QStringLiteral("frame"))->title(), QStringLiteral("Rostavia"));
    EXPECT_EQ(splashText(), QStringLiteral("Retrieving data from database, please wait..."));
}

TEST_F(MainWindowControllerTest, OnlyServerAndLocationListsAllowSeveralRows)
{
    const struct {
        QString key;
        bool multiSelect;
    } cases[] = {
        {QStringLiteral("nodeGlobal"), false},
        {QStringLiteral("EastDD"), false},
        {talvo1Key, true},
        {locationKey(QStringLiteral("East AMIS (AMIS)")), true},
    };
    // A left click both selects and relists, so currentKey follows each clicked key; only the
    // server and location cases turn multi-select on.
    for (const auto& [key, multiSelect] : cases) {
        leftClick(key);
        EXPECT_EQ(controller.grid().multiSelect(), multiSelect) << key.toStdString();
        EXPECT_EQ(currentKey(), key);
    }
}

TEST_F(MainWindowControllerTest, RightClickSelectsAndSetsTheMenuWithoutListing)
{
    // Captured before the right click to show that the grid is not relisted by it.
    const QStringList listed = listedAliases();
    const QString pellan = locationKey(QStringLiteral("Pellan Gateway (Pellan Networking)"));

    // A valid index returns true and selects the node, but currentKey and the grid stay on the
    // server the grid was listing.
    EXPECT_TRUE(controller.tvMain_RightClick(node(pellan)));
    EXPECT_EQ(selectedKey(), pellan);
    EXPECT_EQ(currentKey(), talvo1Key);
    EXPECT_EQ(listedAliases(), listed);
    // The menus follow the right-clicked Pellan location: View is enabled and Delete is disabled,
    // as in MainMenus' case for that location type.
    EXPECT_TRUE(controller.menus().mnuLocationView.isEnabled());
    EXPECT_FALSE(controller.menus().mnuLocationDelete.isEnabled());

    // An invalid index returns false and leaves the previous selection in place.
    EXPECT_FALSE(controller.tvMain_RightClick({}));
    EXPECT_EQ(selectedKey(), pellan);
}

TEST_F(MainWindowControllerTest, RefreshReturnsToTheSelectedNodeWhenItStillExists)
{
    const QString amis = locationKey(QStringLiteral("East AMIS (AMIS)"));
    leftClick(amis);
    // The spy is connected after the click, so it records only what the refresh makes visible;
    // last() is the final such node.
    QSignalSpy visible(&controller, &MainWindowController::nodeMadeVisible);
    controller.mnuRefresh_Click();
    EXPECT_EQ(selectedKey(), amis);
    EXPECT_EQ(currentKey(), amis);
    EXPECT_EQ(visible.last().first().value<QModelIndex>(), node(amis));
}

TEST_F(MainWindowControllerTest, SearchListsTheMatchesOfTheStartNodeUnderTheSearchResultsNode)
{
    searchByAlias(QStringLiteral("b*"));

    // The search moves both the selection and the listing onto the new results node.
    EXPECT_EQ(selectedKey(), QStringLiteral("nodeSearchResults"));
    // The node's text is the start node's text plus string 1001; the dialog title uses the same
    // start text plus string 1003.
    EXPECT_EQ(controller.tree().text(controller.selectedNode()), talvo1 + myLoadString(1001));
    EXPECT_EQ(searchDialog().windowTitle(), talvo1 + myLoadString(1003));
    QStringList aliases = listedAliases();
    // Sorted because the grid's row order is not what this test checks.
    aliases.sort();
    EXPECT_EQ(aliases, (QStringList{QStringLiteral("bjones"), QStringLiteral("bpartner")}));
    EXPECT_FALSE(controller.menus().mnuSearch.isEnabled());

    // Refresh builds the tree without the search results and returns to the server.
    controller.mnuRefresh_Click();
    // Selection returns to the connected server because the results node no longer exists after
    // the rebuild.
    EXPECT_EQ(selectedKey(), talvo1Key);
}

TEST_F(MainWindowControllerTest, CancelledSearchPutsTheSelectionBackOnTheListedNode)
{
    // The right click moves the selection to a location while the grid still lists TALVO1, so
    // Search would start from that location.
    controller.tvMain_RightClick(node(locationKey(QStringLiteral("East AMIS (AMIS)"))));
    whenShown([] { searchDialog().editor().cancel(); });
    controller.mnuSearch_Click();
    // Cancel returns the selection to the listed server and adds no results node.
    EXPECT_EQ(selectedKey(), talvo1Key);
    EXPECT_FALSE(node(QStringLiteral("nodeSearchResults")).isValid());
    // The Action menu follows the selection back.
    EXPECT_FALSE(controller.menus().mnuLocationView.isEnabled());
    EXPECT_TRUE(controller.menus().mnuConnectToThisTalvoServer.isEnabled());
}

TEST_F(MainWindowControllerTest, CancelledSearchKeepsItsEditsButNotForTheListedResults)
{
    // The first search creates the results node; the ASSERT stops the test if nothing matched,
    // since the later comparisons would then prove nothing.
    searchByAlias(QStringLiteral("b*"));
    const QStringList found = listedAliases();
    ASSERT_FALSE(found.isEmpty());

    // Starting the next search from a dialing domain means a cancel wrongly applied would change
    // the results node's text and listing.
    controller.tvMain_RightClick(node(QStringLiteral("WestDD")));
    whenShown([] {
        SearchEditor& editor = searchDialog().editor();
        editor.setValue(0, QStringLiteral("e*"));
        // Criterion 3 stands for any edit beyond the one searchByAlias makes; it must survive the
        // cancel.
        editor.setTicked(3, true);
        editor.cancel();
    });
    controller.mnuSearch_Click();

    // The results node lists and offers what it did before the cancelled search.
    leftClick(QStringLiteral("nodeSearchResults"));
    EXPECT_EQ(controller.tree().text(controller.selectedNode()), talvo1 + myLoadString(1001));
    EXPECT_EQ(listedAliases(), found);
    // Search, Connect and multi-select are all off on a results node, as after the original
    // search.
    EXPECT_FALSE(controller.menus().mnuSearch.isEnabled());
    EXPECT_FALSE(controller.menus().mnuConnectToThisTalvoServer.isEnabled());
    EXPECT_FALSE(controller.grid().multiSelect());

    // The next Search shows the edits made before the Cancel.
    leftClick(talvo1Key);
    whenShown([] {
        SearchEditor& editor = searchDialog().editor();
        // The dialog keeps its editor between shows, so the cancelled values reappear.
        EXPECT_EQ(editor.value(0), QStringLiteral("e*"));
        EXPECT_TRUE(editor.isTicked(3));
        editor.cancel();
    });
    controller.mnuSearch_Click();
}

TEST_F(MainWindowControllerTest, ConnectToThisServerSwitchesToTheNodesServer)
{
    // The right click selects TALVO3's server node; Connect acts on the selected node, not the
    // listed one.
    controller.tvMain_RightClick(node(QStringLiteral("{TALVO3}(nodeHomeServer)-West")));
    // Created before the click so that last() holds the caption set by this connection.
    QSignalSpy captions(&controller, &MainWindowController::captionChanged);
    controller.mnuConnectToThisTalvoServer_Click();

    // The new server is kept in the program state and the registry, its node is reselected in the
    // rebuilt tree, and its subscribers are listed.
    EXPECT_EQ(programState().strCurrentServer, QStringLiteral("TALVO3"));
    EXPECT_EQ(selectedKey(), QStringLiteral("{TALVO3}(nodeHomeServer)-West"));
    EXPECT_EQ(rememberedServer(), QStringLiteral("TALVO3"));
    EXPECT_TRUE(captions.last().first().toString().endsWith(QStringLiteral("TALVO3)")));
    EXPECT_TRUE(listedAliases().contains(QStringLiteral("ewest")));
}

TEST_F(MainWindowControllerTest, ServerThatCannotBeReachedLeavesThePreviousOneConnected)
{
    // value_or turns a missing registry value into an empty string, so "still absent" also
    // compares equal at the end.
    const QString before = rememberedServer().value_or(QString());
    const QString amis = locationKey(QStringLiteral("East AMIS (AMIS)"));
    leftClick(amis);
    const QStringList listed = listedAliases();
    // TALVO9's node is right-clicked; the test expects the connection to it to fail.
    controller.tvMain_RightClick(node(QStringLiteral("{TALVO9}(nodeHomeServer)-TALVO9")));
    controller.mnuConnectToThisTalvoServer_Click();

    // The tree goes back to the node whose subscribers the grid still lists.
    EXPECT_EQ(selectedKey(), amis);
    EXPECT_EQ(listedAliases(), listed);
    // Connect is off because the selection is back on a location, whose menu state disables it.
    EXPECT_FALSE(controller.menus().mnuConnectToThisTalvoServer.isEnabled());
    EXPECT_EQ(programState().strCurrentServer, talvo1);
    // The connection to the previous server is still open after the failed attempt.
    EXPECT_EQ(programState().connTalvo.state(), db::ObjectState::Open);
    EXPECT_EQ(rememberedServer().value_or(QString()), before);
    // The failure is reported on the splash as string 1128, the server name with a period and two
    // spaces, then string 1129.
    EXPECT_EQ(splashText(), myLoadString(1128) + QStringLiteral("TALVO9.  ") + myLoadString(1129));
    EXPECT_TRUE(controller.caption().endsWith(talvo1 + QStringLiteral(")")));
}

TEST_F(MainWindowControllerTest, ConnectToAnotherServerTakesTheServerChosenInTheDialog)
{
    whenShown([] {
        dlgSelectServer& dialog = serverDialog();
        dialog.findChild<QLineEdit*>(QStringLiteral("txtServer"))->setText(QStringLiteral("TALVO3"));
        QPushButton* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOk"));
        ok->click(); // tests the connection
        ok->click(); // confirms it
    });
    // The command returns only after the modal dialog closes, by which time the queued clicks have
    // run.
    controller.mnuConnectServer_Click();
    EXPECT_EQ(programState().strCurrentServer, QStringLiteral("TALVO3"));
    EXPECT_EQ(selectedKey(), QStringLiteral("{TALVO3}(nodeHomeServer)-West"));

    // Cancel must leave the current server and the registry value as the first connection set
    // them.
    whenShown([] { serverDialog().findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
    controller.mnuConnectServer_Click();
    EXPECT_EQ(programState().strCurrentServer, QStringLiteral("TALVO3"));
    EXPECT_EQ(rememberedServer(), QStringLiteral("TALVO3"));
}

TEST_F(MainWindowControllerTest, ServerLostAfterTheDialogsTestKeepsThePreviousServerRemembered)
{
    // Captures this to reach the fixture's folder from inside the queued callback.
    whenShown([this] {
        dlgSelectServer& dialog = serverDialog();
        dialog.findChild<QLineEdit*>(QStringLiteral("txtServer"))->setText(QStringLiteral("TALVO3"));
        QPushButton* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOk"));
        ok->click();
        // The server goes away between the test and the confirmation.
        QFile::remove(folder.filePath(QStringLiteral("network/TALVO3/TalvoDb.sqlite")));
        ok->click();
    });
    controller.mnuConnectServer_Click();

    // The server, registry, selection and caption all stay on TALVO1; only the splash names the
    // server that failed.
    EXPECT_EQ(programState().strCurrentServer, talvo1);
    EXPECT_EQ(rememberedServer(), talvo1);
    EXPECT_EQ(selectedKey(), talvo1Key);
    EXPECT_TRUE(splashText().startsWith(myLoadString(1128) + QStringLiteral("TALVO3"))) << splashText().toStdString();
}

TEST_F(MainWindowControllerTest, ChoosingAnotherViewRebuildsTheTreeForIt)
{
    QSignalSpy builds(&controller, &MainWindowController::treeBuilt);
    // Choosing the view already in effect builds nothing.
    controller.chooseView(ViewMode::Normal);
    EXPECT_EQ(builds.count(), 0);

    controller.chooseView(ViewMode::Agency);
    // A different view rebuilds the tree exactly once and checks its View item.
    EXPECT_EQ(builds.count(), 1);
    EXPECT_TRUE(controller.menus().mnuViewAgency.isChecked());
    // In the Agency view the connected server's children are its agencies instead of its
    // locations.
    const QModelIndex server = node(talvo1Key);
    QStringList agencies;
    for (int row = 0; row < controller.tree().rowCount(server); ++row)
        agencies.append(controller.tree().text(controller.tree().index(row, 0, server)));
    EXPECT_EQ(agencies, (QStringList{QStringLiteral("North"), QStringLiteral("South")}));
    EXPECT_TRUE(controller.menus().mnuAgencyCreateNew.isVisible());
}

TEST_F(MainWindowControllerTest, ViewThisLocationOpensTheLocationsPage)
{
    const struct {
        QString text;
        QString page;
    } cases[] = {
        {QStringLiteral("TALVO1 Primary (Primary)"), QStringLiteral("LocFrame.asp")},
        {QStringLiteral("East AMIS (AMIS)"), QStringLiteral("LocDlvFrame.asp")},
    };
    for (const auto& [text, page] : cases) {
        opened.clear();
        const QModelIndex location = node(locationKey(text));
        controller.tvMain_RightClick(location);
        controller.mnuLocationView_Click();
        // The object id comes from the node's tag, which keeps it in strDialingDomain, and is
        // percent-encoded in the address.
        const QString objectId = controller.tree().tag(location)->strDialingDomain();
        ASSERT_EQ(opened.size(), 1) << text.toStdString();
        // The page depends on the location (the Primary location gets LocFrame.asp, the AMIS one
        // LocDlvFrame.asp), followed by a fixed encoded prefix, the encoded object id and
        // NavWidth.
        EXPECT_EQ(opened[0], QStringLiteral("http://talvo1/Web/SA/FrameASP/") + page + QStringLiteral("?Id=%01%0709%3A")
                                 + QString::fromLatin1(QUrl::toPercentEncoding(objectId))
                                 + QStringLiteral("&NavWidth=205"));
    }
}

TEST_F(MainWindowControllerTest, PageThatNothingCanOpenIsReportedAndLogged)
{
    // From here on, the desktop handler records each open and reports failure.
    openSucceeds = false;
    const struct {
        const char* routine;
        std::function<void()> open;
    } cases[] = {
        {"[frmMain]mnuLocationView_Click",
         [this] {
             controller.tvMain_RightClick(node(locationKey(QStringLiteral("East AMIS (AMIS)"))));
             controller.mnuLocationView_Click();
         }},
        {"[frmMain]vsflexgridSubscribers_DblClick",
         [this] {
             // Pressing row 1 and opening its page stands in for a double click on that row.
             controller.grid().pressRow(1);
             controller.grid().openSubscriberPage();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routine);
        opened.clear();
        // Log length before the open, so only text this case adds is searched.
        const qsizetype logBefore = newLogText().size();

        c.open();

        ASSERT_EQ(opened.size(), 1);
        const QList<platform::MessageBoxRequest> shown = platform::MessageBoxService::takeShown();
        ASSERT_EQ(shown.size(), 1);
        // The message box shows string 1320 followed by the address that could not be opened.
        EXPECT_EQ(shown[0].text, myLoadString(1320) + opened[0]);
        EXPECT_EQ(shown[0].icon, platform::MessageIcon::Exclamation);
        const QString logged = newLogText().mid(logBefore);
        EXPECT_TRUE(logged.contains(QLatin1String(c.routine))) << logged.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral("No browser or desktop handler could open ") + opened[0]))
            << logged.toStdString();
    }
}

TEST_F(MainWindowControllerTest, DeletingALocationRebuildsTheTreeWithoutIt)
{
    const QString primary = locationKey(QStringLiteral("TALVO1 Primary (Primary)"));
    controller.tvMain_RightClick(node(primary));
    // The spy starts after the right click, so only builds caused by the deletes are counted.
    QSignalSpy builds(&controller, &MainWindowController::treeBuilt);
    controller.mnuLocationDelete_Click();
    EXPECT_EQ(builds.count(), 0) << "the primary location is undeletable";

    const QString vpim = locationKey(QStringLiteral("Branch VPIM (VPIM)"));
    controller.tvMain_RightClick(node(vpim));
    // The scripted No answers the delete confirmation, so nothing is deleted and the tree is not
    // rebuilt.
    platform::MessageBoxService::script({platform::MessageAnswer::No});
    controller.mnuLocationDelete_Click();
    EXPECT_EQ(builds.count(), 0);
    EXPECT_TRUE(node(vpim).isValid());

    // A Yes deletes the location; the tree is rebuilt without it and the selection goes back to
    // the server.
    platform::MessageBoxService::script({platform::MessageAnswer::Yes});
    controller.mnuLocationDelete_Click();
    EXPECT_GE(builds.count(), 1);
    EXPECT_FALSE(node(vpim).isValid());
    EXPECT_EQ(selectedKey(), talvo1Key);
}

} // namespace
} // namespace talvo::rostavia::test
