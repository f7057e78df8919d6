/*
 * Ties the import control's parts together around one DirectoryAccess, which the container tree,
 * the user listing and the popup commands all share. The listing and the commands write to the
 * status bar through setStatusPanelText. ImportUsers opens the directory connection, fills the
 * domain list and chooses its first domain, opens the server's database and sets up the grid. Grid
 * clicks load a row's user into m_dictUserInfo and m_currentPath, which the popup commands then
 * act on. Terminate launches Tidemark when an import succeeded.
 */
#include "importcontrol/control/ImportController.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/module/Module.h"
#include "common/workstation/WSInfo.h"
#include "importcontrol/control/ControlState.h"
#include "importcontrol/control/DomainList.h"
#include "importcontrol/control/LaunchApplication.h"
#include "importcontrol/control/PanelStatusBar.h"
#include "importcontrol/control/StatusBarHolder.h"
#include "importcontrol/database/ImportServerAccess.h"
#include "importcontrol/database/UserInfoKeys.h"
#include "platform/MessageBoxService.h"

#include <QDir>

namespace talvo::importcontrol {
namespace {

constexpr int noDomainsText = 1110;
constexpr int databaseNotOpenedText = 1114;
constexpr int databaseNotOpenedTitle = 1115;

// Selecting an entry of an empty list.
constexpr int invalidPropertyValue = 380;

// Writes one info line for each workstation fact, under the caller's tag.
void logFacts(const QString& tag)
{
    const WSInfo facts;
    const std::pair<const char*, QString> lines[] = {
        {"ComputerName = ", facts.ComputerName()}, {"LogonDomain = ", facts.LogonDomain()},
        {"Domain = ", facts.Domain()},             {"LogonServer = ", facts.LogonServer()},
        {"UserName = ", facts.UserName()},         {"VerMajor = ", QString::number(facts.VerMajor())},
        {"VerMinor = ", QString::number(facts.VerMinor())}};
    for (const auto& [name, value] : lines)
        oLog().log(QLatin1String(name) + value, LogLevel::Info, tag);
}

void tellDatabaseNotOpened(const QString& serverName)
{
    platform::MessageBoxRequest request;
    request.text = myLoadString(databaseNotOpenedText).arg(serverName);
    request.title = myLoadString(databaseNotOpenedTitle);
    request.icon = platform::MessageIcon::Critical;
    platform::MessageBoxService::ask(request);
}

} // namespace

// Both entries come from one rowOffer result, so at most one is enabled; for a subscriber's row
// the result is {false, true}.
PopupEntries updateGridMenus(const QString& rowData, bool isSubscriber)
{
    const RowOffer offer = rowOffer(rowData, isSubscriber);
    return {offer == RowOffer::ImportUser, offer == RowOffer::RemoveSubscriberProperties};
}

// Members are built in declaration order, so m_directory and m_grid exist before the tree, listing
// and commands that take references to them. The status bar is also registered with the shared
// StatusBarHolder.
ImportController::ImportController(PanelStatusBar& statusBar, ImportCommands::DialogRunner showImportDialog,
                                   QObject* parent)
    : QObject(parent), m_statusBar(statusBar), m_tree(m_directory),
      m_listing(m_directory, m_tree, m_grid, [this](const QString& text, int panel) { setStatusPanelText(text, panel); }),
      m_commands(m_directory, m_grid, [this](const QString& text, int panel) { setStatusPanelText(text, panel); },
                 std::move(showImportDialog))
{
    StatusBarHolder::shared().setStatusBarRef(&statusBar);
}

void ImportController::setStatusPanelText(const QString& text, int panel)
{
    m_statusBar.setPanelText(panel, text);
}

void ImportController::ImportUsers(const QString& serverName)
{
    ControlState& control = controlState();
    Routine routine(QStringLiteral("[adImport]ImportUsers"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        // Cleared at each start, so a listing stopped by an earlier Hide can run again.
        control.fStopFetch = false;
        routine.log().log(QStringLiteral("Importing to Talvo Server: ") + serverName, LogLevel::Info, routine.tag());
        logFacts(routine.tag());
        // The order matters: the directory connection opens before the domains are listed, the
        // list model is filled before domain 0 is chosen, and cnTalvo is opened before
        // determineBridgeNetworking reads it.
        routine.step([&] { m_directory.openADConnection(); }, 5);
        routine.step([&] { m_dictDomains = getDomainList(); }, 6);
        routine.step([&] { m_domainList.setStringList(m_dictDomains.keys()); }, 7);
        routine.step(
            [&] {
                // With no domains there is no position 0 to choose, so the step raises after
                // writing the no-domains text to panel 1, and the tree is left unfilled.
                if (m_dictDomains.isEmpty()) {
                    setStatusPanelText(myLoadString(noDomainsText), 1);
                    raiseFailure(invalidPropertyValue, QStringLiteral("Invalid property value"));
                }
                comboDomainList_Click(0);
            },
            8);
        routine.step(
            [&] {
                // A database that fails to open is only reported; the grid setup and the bridge
                // check still run afterwards.
                if (!openTalvoDB(control.cnTalvo, serverName))
                    tellDatabaseNotOpened(serverName);
            },
            9);
        routine.step([&] { m_grid.setupGrid(); }, 10);
        routine.step([&] { control.fBridgeNetworking = determineBridgeNetworking(control.cnTalvo); }, 11);
    });
}

void ImportController::comboDomainList_Click(int position)
{
    Routine routine(QStringLiteral("comboDomainList_Click"), ErrorForm::Unbounded);
    routine.run([&] {
        // value() returns an empty string for a position outside the list, such as -1, rather than
        // failing here.
        const QString domain = m_domainList.stringList().value(position);
        routine.log().log(QStringLiteral("Selected Domain = ") + domain, LogLevel::Info, routine.tag());
        // The choice is recorded and announced before the tree is filled, so it holds even if
        // initADTreeview fails.
        m_chosenDomain = position;
        emit domainChosen(position);
        routine.step([&] { m_tree.initADTreeview(domain, m_dictDomains.item(domain).toString()); });
    });
}

bool ImportController::treeviewAD_Expand(const QModelIndex& node)
{
    return m_tree.expandTreeviewNode(node);
}

void ImportController::treeviewAD_NodeClick(const QModelIndex& node)
{
    m_listing.treeviewAD_NodeClick(node);
}

void ImportController::vsfgridUsers_Click(int row)
{
    Routine routine(QStringLiteral("vsfgridUsers_Click"), ErrorForm::Unbounded);
    routine.run([&] {
        // A click outside the data rows changes nothing, and the last user and path stay in place
        // for the popup commands.
        if (row < 0 || row >= m_grid.rowCount())
            return;
        m_currentPath = m_grid.cell(row, GridColumn::AdsPath);
        m_dictUserInfo = m_directory.getADUserInfo(m_currentPath);
        oLog().dumpDictionary(m_dictUserInfo, QStringLiteral("dictUserInfo"));
        // The row looks as its popup menu, which follows the user just read, acts.
        m_grid.setSubscriber(row, m_dictUserInfo.item(UserInfoKey::IsSubscriber).toBool());
    });
}

PopupEntries ImportController::vsfgridUsers_RightClick(int rowUnderPointer)
{
    if (rowUnderPointer < 0 || rowUnderPointer >= m_grid.rowCount())
        return {};
    // Loading the row first makes the popup entries follow the user under the pointer rather than
    // the row left-clicked last.
    vsfgridUsers_Click(rowUnderPointer);
    return updateGridMenus(m_grid.rowData(rowUnderPointer), m_dictUserInfo.item(UserInfoKey::IsSubscriber).toBool());
}

void ImportController::mnuImport_Click()
{
    // An empty path means no data row has been clicked yet.
    if (!m_currentPath.isEmpty())
        m_commands.mnuImport_Click(m_currentPath, m_dictUserInfo);
}

void ImportController::mnuRemoveSubscriberProperties_Click()
{
    if (!m_currentPath.isEmpty())
        m_commands.mnuRemoveSubscriberProperties_Click(m_currentPath);
}

void ImportController::Hide()
{
    controlState().fStopFetch = true;
}

void ImportController::Terminate()
{
    Routine routine(QStringLiteral("UserControl_Terminate"), ErrorForm::Unbounded);
    routine.run([&] {
        // m_fImported is only ever set to true, so one successful import in this control's
        // lifetime is enough to launch Tidemark.
        if (m_commands.fImported())
            routine.step([] {
                LaunchApplication(QDir(Module::folder()).filePath(QStringLiteral("Tidemark")),
                                  {QStringLiteral("/hidden"), QStringLiteral("/lists")}, true);
            });
    });
}

} // namespace talvo::importcontrol
