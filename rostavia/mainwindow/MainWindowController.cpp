/*
 * Drives the main window by turning menu and tree events into tree rebuilds, grid fills and server
 * connections over its tree model, builder, grid, menus and import command. A node click records
 * the listed node, sets the Action menu for it and fills the grid. A right-click moves only the
 * selection, and returnToListedNode puts it back. Every tree rebuild ends by selecting and
 * clicking the connected server's node. Most handlers run inside a Routine whose steps return
 * false on failure while later steps still run.
 */
#include "rostavia/mainwindow/MainWindowController.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/splash/frmSplash.h"
#include "platform/EventPump.h"
#include "rostavia/database/LocationDeletion.h"
#include "rostavia/database/mdlTalvoDatabase.h"
#include "rostavia/mainwindow/BrowserOpening.h"
#include "rostavia/mainwindow/LastUsedServer.h"
#include "rostavia/mainwindow/WebAdministration.h"
#include "rostavia/mainwindow/dlgSearch.h"
#include "rostavia/mainwindow/dlgSelectServer.h"

namespace talvo::rostavia {
namespace {

constexpr int programName = 1043;
constexpr int connectedTo = 1124;
constexpr int subscriberSearch = 1003;
constexpr int attemptingToConnect = 1021;
constexpr int unableToConnect = 1128;
constexpr int seeRequirements = 1129;
constexpr qint16 connectFailureSeconds = 5;

// Where-clause keys of an earlier search level; they are removed before each search, so the reused
// request does not carry them over.
const QString levelKeys[] = {QStringLiteral("HomeServer"), QStringLiteral("DialingDomainName"),
                             QStringLiteral("LocationObjectId")};

QString formTag(const char* routine)
{
    return QStringLiteral("[frmMain]") + QLatin1String(routine);
}

// The error of a node reference that refers to no node.
constexpr int noObject = 91;
constexpr int invalidCall = 5;

// Re-reads the four capability flags from the current connection; setViewMenus depends on agency
// and bridge support being up to date.
void probeCapabilities(ProgramState& state)
{
    const db::Connection& conn = state.connTalvo;
    state.fViewsSupported = determineViewsSupport(conn);
    state.fBridgeNetworking = determineBridgeNetworking(conn);
    state.fTypeTenLocations = determineTypeTenLocations(conn);
    state.fAgencySupport = determineAgencySupport(conn);
}

} // namespace

// The selection, builder, grid and subscriber actions are handed other members. The lambdas
// capture this, so later grid refreshes and new import windows reach the controller.
MainWindowController::MainWindowController(QObject* parent)
    : QObject(parent),
      m_treeSelection(&m_tree),
      m_builder(m_tree),
      m_grid(m_status),
      m_subscriberActions(m_menus, m_grid, m_status, [this] { refreshSubscriberGrid(); }),
      m_importUser([this] { return new frmImport(m_importWindowOwner, [this] { refreshSubscriberGrid(); }); })
{
}

// For a server named X, the caption is the program name, eight blanks, "(", the connected-to text,
// X and ")".
QString MainWindowController::caption() const
{
    return myLoadString(programName) + QStringLiteral("        (") + myLoadString(connectedTo)
           + programState().strCurrentServer + QStringLiteral(")");
}

void MainWindowController::loadCaptions()
{
    m_menus.loadCaptions();
    emit captionChanged(caption());
}

void MainWindowController::load()
{
    // setViewMenus may switch the view mode to Normal, and that has to happen before the tree is
    // built for the mode.
    m_menus.setViewMenus();
    populateTalvoNetworkTree();
}

void MainWindowController::populateTalvoNetworkTree()
{
    Routine routine(formTag("populateTalvoNetworkTree"), ErrorForm::Bounded);
    routine.run([&] {
        // treeBuilt is emitted even when the build step failed.
        routine.step([&] { m_builder.build(); });
        emit treeBuilt();
        // Lets pending events run before the connected server's node is looked up and selected.
        routine.step([] { platform::EventPump::pump(); });
        routine.step([&] {
            const QModelIndex connectedServer = m_tree.findNode(m_builder.strConnectedServerKey());
            // Without the connected server's node the step fails, and nothing is selected or
            // listed.
            if (!connectedServer.isValid())
                raiseFailure(noObject, QStringLiteral("The tree has no node of the connected server ")
                                        + programState().strCurrentServer);
            selectNode(connectedServer);
            emit nodeMadeVisible(connectedServer);
            // Clicking the node fills the grid and the Action menu, as a user's click would.
            tvMain_NodeClick(connectedServer);
        });
    });
}

std::shared_ptr<classRSV> MainWindowController::tagOf(const QModelIndex& node) const
{
    // An invalid index, or a node without data, gives no tag and raises error 91, so the caller's
    // step fails instead of dereferencing null.
    std::shared_ptr<classRSV> tag = m_tree.tag(node);
    if (!tag)
        raiseFailure(noObject, QStringLiteral("No node is selected"));
    return tag;
}

void MainWindowController::tvMain_NodeClick(const QModelIndex& node)
{
    Routine routine(QStringLiteral("tvMain_NodeClick"), ErrorForm::Unbounded);
    routine.run([&] {
        std::shared_ptr<classRSV> tag;
        // A failed lookup leaves the previously listed node and the grid untouched.
        if (!routine.step([&] { tag = tagOf(node); }))
            return;
        // Recorded before the grid is filled, so returnToListedNode can come back to this node
        // even when filling fails.
        m_nodeCurrent = node;
        routine.step([&] { m_menus.checkMenus(*tag); });
        routine.step([&] { m_grid.populateSubscribersGrid(*tag); });
        // Only a server's or a location's subscribers are moved or deleted several at once.
        routine.step([&] {
            const enumNodeType kind = tag->TypeOfNode();
            m_grid.setMultiSelect(kind == nodetypeHomeServer || kind == nodetypeDeliveryLocation);
        });
    });
}

bool MainWindowController::tvMain_RightClick(const QModelIndex& nodeUnderPointer)
{
    bool popUp = false;
    Routine routine(QStringLiteral("tvMain_MouseDown"), ErrorForm::Unbounded);
    routine.run([&] {
        if (!nodeUnderPointer.isValid())
            return;
        // The current selection is kept as the listed node before the selection moves to the node
        // under the pointer; returnToListedNode restores it later.
        m_nodeCurrent = selectedNode();
        selectNode(nodeUnderPointer);
        // popUp is set after the step whatever its result, so the popup shows even when the menu
        // check fails.
        routine.step([&] { m_menus.checkMenus(*tagOf(nodeUnderPointer)); });
        popUp = true;
    });
    return popUp;
}

void MainWindowController::refreshSubscriberGrid()
{
    tvMain_NodeClick(selectedNode());
}

void MainWindowController::selectNode(const QModelIndex& node)
{
    m_treeSelection.setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
}

void MainWindowController::returnToListedNode()
{
    // A right-click may have moved the selection, and the Action menu with it, away from
    // the node the grid lists.
    selectNode(m_nodeCurrent);
    if (const std::shared_ptr<classRSV> tag = m_tree.tag(m_nodeCurrent))
        m_menus.checkMenus(*tag);
}

void MainWindowController::addSearchResult()
{
    // The builder adds a search-results node; an invalid index means none was added, and nothing
    // changes.
    const QModelIndex node = m_builder.addSearchResult();
    if (!node.isValid())
        return;
    selectNode(node);
    tvMain_NodeClick(node);
}

void MainWindowController::mnuRefresh_Click()
{
    const QString tag = QStringLiteral("mnuRefresh_Click");
    Routine routine(tag, ErrorForm::Unbounded);
    routine.run([&] {
        // Redraw stays off while the tree is rebuilt and the grid refilled, so both changes appear
        // together.
        m_grid.setRedraw(false);
        QString selectedKey;
        // The key is kept rather than the index, because indexes of the old tree are invalid after
        // the rebuild.
        routine.step([&] { selectedKey = m_tree.key(selectedNode()); });
        routine.step([&] { populateTalvoNetworkTree(); });
        const QModelIndex previous = m_tree.findNode(selectedKey);
        // If that node no longer exists, the connected server's node chosen by the rebuild stays
        // selected.
        if (previous.isValid()) {
            selectNode(previous);
            emit nodeMadeVisible(previous);
        }
        routine.step([&] { refreshSubscriberGrid(); });
        m_grid.setRedraw(true);
    });
}

// Looks only at the connected server's direct children for an agency whose text matches
// case-insensitively, and makes the first match visible; nothing happens when none matches.
void MainWindowController::showAgency(const QString& name)
{
    const QModelIndex server = m_tree.findNode(m_builder.strConnectedServerKey());
    if (!server.isValid())
        return;
    for (int row = 0; row < m_tree.rowCount(server); ++row) {
        const QModelIndex node = m_tree.index(row, 0, server);
        const std::shared_ptr<classRSV> tag = m_tree.tag(node);
        if (tag && tag->TypeOfNode() == nodetypeAgency && m_tree.text(node).compare(name, Qt::CaseInsensitive) == 0) {
            emit nodeMadeVisible(node);
            return;
        }
    }
}

void MainWindowController::mnuSearch_Click()
{
    ProgramState& state = programState();
    Routine routine(formTag("mnuSearch_Click"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        const QModelIndex node = selectedNode();
        std::shared_ptr<classRSV> nodeTag;
        if (!routine.step([&] { nodeTag = tagOf(node); }))
            return;
        dlgSearch& dialog = searchDialog();
        dialog.setWindowTitle(m_tree.text(node) + myLoadString(subscriberSearch));

        // The request lives in program state and is reused across searches, which is why the level
        // keys are cleared below.
        classRSV& request = *state.oSearchRequest();
        request.setTypeOfNode(nodeTag->TypeOfNode());
        request.setStrSearchLevel(m_tree.text(node));
        request.setStrDialingDomain(nodeTag->strDialingDomain());
        request.setFIsland(nodeTag->fIsland());
        for (const QString& key : levelKeys)
            request.dictWhereClauses().remove(key);

        // Preset to canceled: the dialog has to clear it for the search to count, and any other
        // close returns to the listed node.
        state.fDialogCanceled = true;
        dialog.exec();
        if (!state.fDialogCanceled)
            addSearchResult();
        else
            returnToListedNode();
    });
}

void MainWindowController::mnuImportUser_Click()
{
    // Without a tag there is no server to ask about, so nothing happens.
    const QModelIndex node = selectedNode();
    const std::shared_ptr<classRSV> tag = m_tree.tag(node);
    if (!tag)
        return;
    m_importUser.mnuImportUser_Click(m_tree.text(node), *tag);
    // Rechecked afterwards, because the command may have changed the node's import-allowed flag.
    m_menus.checkMenus(*tag);
}

// Opens the new connection before closing the old one, so a failed attempt leaves the current
// connection and server as they were. On success it probes capabilities, updates the View menu and
// rebuilds the tree.
bool MainWindowController::connectTo(const QString& server)
{
    db::Connection candidate;
    if (!openTalvoDBWithoutPicker(candidate, server))
        return false;
    ProgramState& state = programState();
    closeTalvoDB();
    state.connTalvo = candidate;
    state.strCurrentServer = server;
    probeCapabilities(state);
    m_menus.setViewMenus();
    populateTalvoNetworkTree();
    return true;
}

void MainWindowController::tellConnectFailed(const QString& server)
{
    splash().splashOn(myLoadString(unableToConnect) + server + QStringLiteral(".  ") + myLoadString(seeRequirements),
                      connectFailureSeconds);
}

void MainWindowController::mnuConnectServer_Click()
{
    ProgramState& state = programState();
    const QString tag = formTag("mnuConnectServer_Click");
    Routine routine(tag, ErrorForm::Bounded);
    routine.run([&] {
        const QString previousServer = state.strCurrentServer;
        // The dialog is unloaded before each showing, so every run starts from a fresh dialog.
        routine.step([] {
            unloadServerDialog();
            serverDialog().exec();
        });
        if (!state.fDialogCanceled) {
            // The dialog names the chosen server the current one; it is that only once connected.
            const QString chosenServer = state.strCurrentServer;
            // Restored so that, if connectTo fails, the state still names the server in use.
            state.strCurrentServer = previousServer;
            routine.step([&] {
                if (!connectTo(chosenServer)) {
                    routine.log().log(QStringLiteral("Still connected to ") + previousServer, LogLevel::Warning, tag);
                    // Remembered again so that the next start returns to the server still in use.
                    rememberLastUsedServer(previousServer);
                    tellConnectFailed(chosenServer);
                }
            });
        }
        // Emitted whether or not the dialog was canceled, so the title always names the current
        // server.
        emit captionChanged(caption());
    });
}

void MainWindowController::mnuConnectToThisTalvoServer_Click()
{
    Routine routine(formTag("mnuConnectToThisTalvoServer_Click"), ErrorForm::Bounded);
    routine.run([&] {
        QString server;
        if (!routine.step([&] { server = m_tree.text(selectedNode()); }))
            return;
        splash().splashOn(myLoadString(attemptingToConnect) + server);
        routine.step([&] {
            if (connectTo(server)) {
                rememberLastUsedServer(server);
                // The grid fill took the splash down, unless the new tree had no node to list.
                splash().splashOff();
            } else {
                // The selection goes back to the node the grid lists, because a right-click may
                // have moved it.
                returnToListedNode();
                tellConnectFailed(server);
            }
        });
        emit captionChanged(caption());
    });
}

// Choosing the current view does nothing; any other choice updates the menus and rebuilds the tree
// for the new mode.
void MainWindowController::chooseView(ViewMode viewMode)
{
    ProgramState& state = programState();
    if (state.nViewMode == viewMode)
        return;
    state.nViewMode = viewMode;
    m_menus.setViewMenus();
    populateTalvoNetworkTree();
}

void MainWindowController::mnuLocationView_Click()
{
    Routine routine(formTag("mnuLocationView_Click"), ErrorForm::BoundedWithStep, Tracing::Untraced);
    routine.run([&] {
        routine.step([&] {
            const QModelIndex node = selectedNode();
            const std::shared_ptr<classRSV> tag = tagOf(node);
            const QString page = tag->nLocationType() == 0 ? QStringLiteral("LocFrame.asp")
                                                            : QStringLiteral("LocDlvFrame.asp");
            const QString server = m_tree.text(node.parent());
            const QString address = webAdministrationAddress(server, page, QStringLiteral("Id"),
                                                             tag->strDialingDomain(), QStringLiteral("%01%0709%3A"));
            if (address.isEmpty())
                raiseFailure(invalidCall, QStringLiteral("No web administration address for the server ") + server);
            openInBrowser(address, false);
        });
    });
}

// Walks up from the parent, so the node itself is never returned; an invalid index means no
// home-server ancestor was found.
QModelIndex MainWindowController::serverNodeAbove(const QModelIndex& node) const
{
    for (QModelIndex ancestor = node.parent(); ancestor.isValid(); ancestor = ancestor.parent())
        if (const std::shared_ptr<classRSV> tag = m_tree.tag(ancestor); tag && tag->TypeOfNode() == nodetypeHomeServer)
            return ancestor;
    return {};
}

void MainWindowController::mnuLocationDelete_Click()
{
    const QModelIndex node = selectedNode();
    if (!node.isValid())
        return;
    const std::shared_ptr<classRSV> tag = m_tree.tag(node);
    // Each early return leaves the tree and grid unchanged and shows no message.
    if (!tag || !isLocationDeletable(tag->strDialingDomain()))
        return;
    const QModelIndex serverNode = serverNodeAbove(node);
    if (!serverNode.isValid())
        return;
    const LocationDeletionOutcome outcome = deleteDeliveryLocation(*tag, m_tree.text(serverNode), m_tree.text(node));
    // The whole tree is refreshed only when the deletion reports a change on the server.
    if (outcome.changedTheServer())
        mnuRefresh_Click();
}

} // namespace talvo::rostavia
