#pragma once

#include "common/util/Dictionary.h"
#include "importcontrol/control/ContainerTree.h"
#include "importcontrol/control/DirectoryAccess.h"
#include "importcontrol/control/ImportCommands.h"
#include "importcontrol/control/UserGridModel.h"
#include "importcontrol/control/UserListing.h"

#include <QObject>
#include <QString>
#include <QStringListModel>

namespace talvo::importcontrol {

class PanelStatusBar;

// Which entries of the user grid's popup menu are enabled.
struct PopupEntries {
    bool importUser = false;
    bool removeSubscriberProperties = false;
};

// The popup rule for a row (rowOffer, which greys the grid's rows too): neither entry for
// a row already imported, Remove Subscriber Properties for a subscriber, Import User for
// any other user.
PopupEntries updateGridMenus(const QString& rowData, bool isSubscriber);

// What the import control does, without its widgets: the domain list, the container
// tree and the user grid of one import server, the popup commands, and the full
// synchronisation that follows an import when the control ends. The control binds its
// widgets to these parts and forwards their events here; tests drive it directly.
class ImportController : public QObject {
    Q_OBJECT
public:
    ImportController(PanelStatusBar& statusBar, ImportCommands::DialogRunner showImportDialog,
                     QObject* parent = nullptr);

    QStringListModel& domainList() { return m_domainList; }
    // The domain chosen last; -1 before the first.
    int chosenDomain() const { return m_chosenDomain; }
    ContainerTree& tree() { return m_tree; }
    const ContainerTree& tree() const { return m_tree; }
    UserGridModel& grid() { return m_grid; }
    const UserGridModel& grid() const { return m_grid; }
    UserListing& listing() { return m_listing; }
    ImportCommands& commands() { return m_commands; }
    // The user of the data row clicked last.
    const Dictionary& dictUserInfo() const { return m_dictUserInfo; }

    // Fills the control for the server: the directory's domains, the first domain's
    // containers, the grid's columns and the server's database.
    void ImportUsers(const QString& serverName);

    // A domain of the list is chosen: the tree shows its containers.
    void comboDomainList_Click(int position);
    // A node is expanded; false when it has no containers and is to be shown collapsed.
    bool treeviewAD_Expand(const QModelIndex& node);
    void treeviewAD_NodeClick(const QModelIndex& node);
    // A left click on a data row loads its user.
    void vsfgridUsers_Click(int row);
    // A right click over a data row (or -1 elsewhere) loads the row's user; the popup
    // menu's entries for it. Elsewhere no entry is enabled.
    PopupEntries vsfgridUsers_RightClick(int rowUnderPointer);
    void mnuImport_Click();
    void mnuRemoveSubscriberProperties_Click();

    void setStatusPanelText(const QString& text, int panel);

    // The control is hidden: a running listing stops at its next check.
    void Hide();
    // The control ends: after an import the local server's lists are synchronised.
    void Terminate();

signals:
    void domainChosen(int position);

private:
    PanelStatusBar& m_statusBar;
    DirectoryAccess m_directory;
    QStringListModel m_domainList;
    Dictionary m_dictDomains;
    int m_chosenDomain = -1;
    ContainerTree m_tree;
    UserGridModel m_grid;
    UserListing m_listing;
    ImportCommands m_commands;
    Dictionary m_dictUserInfo;
    // The path of that user, whom the popup commands act on.
    QString m_currentPath;
};

} // namespace talvo::importcontrol
