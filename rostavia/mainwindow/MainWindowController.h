#pragma once

#include "rostavia/mainwindow/ImportUserCommand.h"
#include "rostavia/mainwindow/MainMenus.h"
#include "rostavia/mainwindow/NetworkTreeBuilder.h"
#include "rostavia/mainwindow/NetworkTreeModel.h"
#include "rostavia/mainwindow/StatusLine.h"
#include "rostavia/mainwindow/SubscriberActions.h"
#include "rostavia/mainwindow/SubscriberGrid.h"
#include "rostavia/startup/ProgramState.h"

#include <QItemSelectionModel>
#include <QObject>
#include <QPersistentModelIndex>
#include <QString>

namespace talvo::rostavia {

// What the main window does, without its widgets: it keeps the network tree, the
// subscriber grid, the menus and the status line of the connected server, and carries
// out the window's commands. The window binds its controls to these parts and forwards
// its events here; tests drive it directly.
class MainWindowController : public QObject {
    Q_OBJECT
public:
    explicit MainWindowController(QObject* parent = nullptr);

    NetworkTreeModel& tree() { return m_tree; }
    const NetworkTreeModel& tree() const { return m_tree; }
    // The tree's selected node is its current index.
    QItemSelectionModel& treeSelection() { return m_treeSelection; }
    SubscriberGrid& grid() { return m_grid; }
    MainMenus& menus() { return m_menus; }
    StatusLine& status() { return m_status; }
    SubscriberActions& subscriberActions() { return m_subscriberActions; }

    // "Rostavia        (Connected To: <server>)" in the current language.
    QString caption() const;
    // Captions of the menus and the window in the current language.
    void loadCaptions();
    // The window loads: the View menu for the connected server, then the tree.
    void load();

    QModelIndex selectedNode() const { return m_treeSelection.currentIndex(); }
    // The node whose subscribers the grid lists.
    QModelIndex nodeCurrent() const { return m_nodeCurrent; }

    // Builds the tree anew, selects the connected server's node and lists its subscribers.
    void populateTalvoNetworkTree();
    // A node is clicked: it becomes current, the Action menu follows it and the grid
    // lists its subscribers.
    void tvMain_NodeClick(const QModelIndex& node);
    // The right button on the tree: the node under the pointer is selected and the Action
    // menu set for it, without listing anything. True when the menu is to pop up; with
    // no node under the pointer nothing changes.
    bool tvMain_RightClick(const QModelIndex& nodeUnderPointer);
    // Lists the selected node's subscribers again.
    void refreshSubscriberGrid();

    void mnuRefresh_Click();
    // Brings the connected server's agency of that name into sight, its ancestors
    // expanded, leaving the selection where it is; nothing when the tree shows no such
    // agency.
    void showAgency(const QString& name);
    void mnuSearch_Click();
    // Import User on the selected server node: the import window opens on it when its
    // import control accepts the server.
    void mnuImportUser_Click();
    // The window the import window opens over.
    void setImportWindowOwner(QWidget* owner) { m_importWindowOwner = owner; }
    void mnuConnectServer_Click();
    void mnuConnectToThisTalvoServer_Click();
    // The View items: a view other than the current one builds the tree for it.
    void chooseView(ViewMode viewMode);
    void mnuLocationView_Click();
    void mnuLocationDelete_Click();

signals:
    void captionChanged(const QString& caption);
    // The tree was built anew.
    void treeBuilt();
    // The node is to be scrolled into view, its ancestors expanded.
    void nodeMadeVisible(const QModelIndex& node);

private:
    // Raises a failure for an index that is no node.
    std::shared_ptr<classRSV> tagOf(const QModelIndex& node) const;
    void selectNode(const QModelIndex& node);
    // The selection and the Action menu go back to the node whose subscribers the grid lists.
    void returnToListedNode();
    void addSearchResult();
    // Opens the server's database; only once it is open does the program leave the
    // connected server for it, probe it and show its network.
    bool connectTo(const QString& server);
    void tellConnectFailed(const QString& server);
    QModelIndex serverNodeAbove(const QModelIndex& node) const;

    StatusLine m_status;
    NetworkTreeModel m_tree;
    QItemSelectionModel m_treeSelection;
    NetworkTreeBuilder m_builder;
    SubscriberGrid m_grid;
    MainMenus m_menus;
    SubscriberActions m_subscriberActions;
    QWidget* m_importWindowOwner = nullptr;
    ImportUserCommand m_importUser;
    QPersistentModelIndex m_nodeCurrent;
};

} // namespace talvo::rostavia
