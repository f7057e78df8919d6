#pragma once

#include "rostavia/startup/ProgramState.h"
#include "rostavia/startup/classRSV.h"

#include <QAction>
#include <QObject>

namespace talvo::rostavia {

// The main window's menus as actions: the File, View, Action and Help menus, the
// grid's popup, their captions in the current language, which Action items a tree
// node offers and how the View menu follows the connected server's capabilities. The
// window builds its menu bar and popups from these actions.
class MainMenus : public QObject {
    Q_OBJECT
public:
    explicit MainMenus(QObject* parent = nullptr);

    // The menus themselves; the window hangs a menu on each.
    QAction mnuFile, mnuView, mnuNode, mnuHelp, mnuResultViewRightClick;

    // File
    QAction mnuRefresh, mnuConnectServer, pSeperator0, mnuExit;
    // View
    QAction mnuViewNormal, mnuViewBridge, mnuViewAgency;
    // Action, also the tree's popup
    QAction mnuSearch, mnuImportUser, mnuConnectToThisTalvoServer, mnuSepAgency, mnuAgencyCreateNew, mnuAgencyRemove,
        mnuLocationSep, mnuLocationView, mnuLocationDelete;
    // Help
    QAction mnuHelpView, pSeperator2, mnuCheckForUpdatedVersion, pSeperator1, mnuAbout;
    // The grid's popup
    QAction mnuMoveSubscriber, mnuDeleteSubscriber;

    QList<QAction*> fileItems();
    QList<QAction*> viewItems();
    QList<QAction*> actionItems();
    QList<QAction*> helpItems();
    QList<QAction*> resultViewItems();

    // Captions of every menu and item in the current language.
    void loadCaptions();
    // Which Action items the node offers in the current view.
    void checkMenus(const classRSV& node);
    // The View menu for the connected server's capabilities; leaves the Agency view
    // when the server has no agencies.
    void setViewMenus();
    // The view item of a view mode.
    QAction& viewItem(ViewMode viewMode);
};

} // namespace talvo::rostavia
