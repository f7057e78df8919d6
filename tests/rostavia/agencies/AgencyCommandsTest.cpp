/*
 * Drives the main window's agency commands end to end. The fixture turns on agency support and the
 * Agency view, clears the search's where clauses and loads the controller before each test, and
 * puts both flags back afterwards. A test that opens the agency dialog queues a zero-delay timer
 * shot before the command, because the command waits on the dialog and the shot only fires inside
 * the event loop that runs meanwhile. The helpers read TALVO1's children out of the network tree
 * model and select an agency as a click would, so the menus follow the selection.
 */
#include "rostavia/agencies/AgencyCommands.h"
#include "rostavia/agencies/dlgAgency.h"
#include "rostavia/mainwindow/frmMain.h"

#include "tests/rostavia/agencies/AgencyFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

namespace talvo::rostavia::test {
namespace {

using platform::MessageAnswer;
using platform::MessageBoxService;

// The main window in the Agency view of TALVO1, its agency commands reached through its menus.
class AgencyCommandsTest : public AgencyFixture {
protected:
    // The flags are set before load(), so the load sees the Agency view; clearing the where
    // clauses keeps a search from an earlier test out of the tree.
    AgencyCommandsTest()
    {
        ProgramState& state = programState();
        state.fAgencySupport = true;
        state.nViewMode = ViewMode::Agency;
        state.oSearchRequest()->removeAllWhereClauses();
        window.controller().load();
    }
    // The agency dialog is shared across tests, so it is unloaded here, and the program state goes
    // back to no agency support and the Normal view for tests outside this fixture.
    ~AgencyCommandsTest() override
    {
        unloadAgencyDialog();
        programState().fAgencySupport = false;
        programState().nViewMode = ViewMode::Normal;
    }

    MainWindowController& controller() { return window.controller(); }
    MainMenus& menus() { return controller().menus(); }

    // TALVO1 is found by the key text the tree gives its node; the helpers below walk only that
    // node's direct children in column 0.
    QModelIndex talvo1Node() { return controller().tree().findNode(QStringLiteral("{TALVO1}(nodeHomeServer)-East")); }

    // The agencies the tree shows under TALVO1, and the selected node's text.
    QStringList agencyNodes()
    {
        const NetworkTreeModel& tree = controller().tree();
        const QModelIndex server = talvo1Node();
        QStringList agencies;
        // The list keeps the model's row order, so comparing it with a literal list also checks
        // the order the tree shows.
        for (int row = 0; row < tree.rowCount(server); ++row)
            agencies.append(tree.text(tree.index(row, 0, server)));
        return agencies;
    }
    QString selectedText() { return controller().tree().text(controller().selectedNode()); }

    // The node of TALVO1's agency of that name; invalid when the tree shows none.
    QModelIndex agencyNode(const QString& name)
    {
        const NetworkTreeModel& tree = controller().tree();
        const QModelIndex server = talvo1Node();
        // The first row whose text equals the name exactly, with case, is returned.
        for (int row = 0; row < tree.rowCount(server); ++row)
            if (tree.text(tree.index(row, 0, server)) == name)
                return tree.index(row, 0, server);
        return {};
    }

    void selectAgency(const QString& name)
    {
        const QModelIndex agency = agencyNode(name);
        // Setting the current index alone does not run the click handler, so tvMain_NodeClick is
        // called as well, and the controller reacts as it does to a user's click.
        controller().treeSelection().setCurrentIndex(agency, QItemSelectionModel::ClearAndSelect);
        controller().tvMain_NodeClick(agency);
    }

    frmMain window;
};

TEST_F(AgencyCommandsTest, CreateNewAgencyAddsTheAgencyToTheTree)
{
    // The fixture's data gives TALVO1 the two agencies North and South.
    EXPECT_EQ(agencyNodes(), (QStringList{"North", "South"}));
    ASSERT_TRUE(menus().mnuAgencyCreateNew.isVisible());
    ASSERT_TRUE(menus().mnuAgencyCreateNew.isEnabled());
    // Queued before trigger(), this fills in the name and clicks OK once the dialog's loop is
    // running.
    QTimer::singleShot(0, [] {
        dlgAgency& dialog = agencyDialog();
        dialog.findChild<QLineEdit*>(QStringLiteral("txtAgencyName"))->setText(QStringLiteral("East"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });

    // The window is shown so the tree view has a real viewport for the visibility check at the
    // end.
    window.show();
    menus().mnuAgencyCreateNew.trigger();
    // Events queued while the command ran are handled here, before the tree is read.
    QApplication::processEvents();

    EXPECT_EQ(agencyNodes(), (QStringList{"East", "North", "South"}));
    // The selection stays where the refresh put it, while the way to the new agency is open.
    EXPECT_EQ(selectedText(), talvo1);
    const auto& tvMain = *window.findChild<QTreeView*>(QStringLiteral("tvMain"));
    const QModelIndex created = agencyNode(QStringLiteral("East"));
    // Every ancestor of the new node up to the root must be expanded, and the node's visual rect
    // must lie inside the viewport.
    for (QModelIndex ancestor = created.parent(); ancestor.isValid(); ancestor = ancestor.parent())
        EXPECT_TRUE(tvMain.isExpanded(ancestor)) << controller().tree().text(ancestor).toStdString();
    EXPECT_TRUE(tvMain.viewport()->rect().contains(tvMain.visualRect(created)));
}

TEST_F(AgencyCommandsTest, CancelledCreationLeavesTheTreeAlone)
{
    bool refreshed = false;
    // treeBuilt fires when the tree is rebuilt, so the flag tells whether cancelling caused a
    // refresh.
    QObject::connect(&controller(), &MainWindowController::treeBuilt, [&] { refreshed = true; });
    QTimer::singleShot(0, [] { agencyDialog().findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });

    menus().mnuAgencyCreateNew.trigger();

    EXPECT_FALSE(refreshed);
    // The count stays at the fixture's two agencies, so nothing was written.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Agency")), QStringLiteral("2"));
}

TEST_F(AgencyCommandsTest, RemoveAgencyTakesTheSelectedAgencyOffTheTree)
{
    selectAgency(QStringLiteral("South"));
    ASSERT_TRUE(menus().mnuAgencyRemove.isEnabled());
    // The scripted Yes answers the confirmation box the command shows; shown() then returns the
    // box that was asked.
    MessageBoxService::script({MessageAnswer::Yes});

    menus().mnuAgencyRemove.trigger();

    EXPECT_EQ(shown().first().text, QStringLiteral("Are you sure you want to delete South?"));
    EXPECT_EQ(agencyNodes(), QStringList{QStringLiteral("North")});
    EXPECT_EQ(selectedText(), talvo1);
}

TEST_F(AgencyCommandsTest, TheEditCommandOpensTheSelectedAgencyWithItsRanges)
{
    bool refreshed = false;
    QObject::connect(&controller(), &MainWindowController::treeBuilt, [&] { refreshed = true; });
    selectAgency(QStringLiteral("North"));
    // The commands object is built by hand here: the first callback gives the selected node's
    // text, the second refreshes through the controller, and the third ignores its text.
    AgencyCommands commands([this] { return selectedText(); }, [this] { controller().mnuRefresh_Click(); },
                            [](const QString&) {});
    QTimer::singleShot(0, [] {
        dlgAgency& dialog = agencyDialog();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Agency"));
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txtAgencyName"))->text(), QStringLiteral("North"));
        EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("txtAgencyName"))->isEnabled());
        // These are the two ranges the fixture stores for North, as the dialog lists them.
        EXPECT_EQ(dialog.editor().rangeLines(), (QStringList{"5000 - 5049", "5050 - 5099"}));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });

    commands.mnuAgencyEdit_Click();

    // OK in edit mode with no range changed rebuilds nothing, and the dialog is hidden afterwards.
    EXPECT_FALSE(refreshed);
    EXPECT_FALSE(agencyDialog().isVisible());
}

} // namespace
} // namespace talvo::rostavia::test
