/*
 * Owns every main-window menu item as a QAction member and configures them. The constructor sets
 * separators, checkable view items, shortcuts and hidden items. loadCaptions reads captions from
 * the string table, checkMenus enables the Action items for a selected node, and setViewMenus fits
 * the View menu to the server's capabilities. The item-list methods return pointers to members,
 * valid only while this object lives.
 */
#include "rostavia/mainwindow/MainMenus.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "rostavia/startup/ProgramState.h"

#include <array>

namespace talvo::rostavia {
namespace {

constexpr QKeyCombination refreshKey = Qt::Key_F5;
constexpr QKeyCombination searchKey = Qt::Key_F2;
constexpr QKeyCombination importKey = Qt::CTRL | Qt::Key_I;
constexpr QKeyCombination helpKey = Qt::Key_F1;

void enable(std::initializer_list<QAction*> items, bool enabled)
{
    for (QAction* item : items)
        item->setEnabled(enabled);
}

} // namespace

MainMenus::MainMenus(QObject* parent) : QObject(parent)
{
    // These five carry no caption of their own, and loadCaptions skips them; as separators they
    // draw as lines.
    for (QAction* separator : {&pSeperator0, &mnuSepAgency, &mnuLocationSep, &pSeperator2, &pSeperator1})
        separator->setSeparator(true);
    for (QAction* item : {&mnuViewNormal, &mnuViewBridge, &mnuViewAgency})
        item->setCheckable(true);
    // The Bridge item starts hidden, and setViewMenus leaves it hidden.
    mnuViewBridge.setVisible(false);

    mnuRefresh.setShortcut(refreshKey);
    mnuSearch.setShortcut(searchKey);
    mnuImportUser.setShortcut(importKey);
    mnuHelpView.setShortcut(helpKey);

    // These two texts are fixed, not loaded from the string table by loadCaptions.
    mnuLocationView.setText(QStringLiteral("View This Location"));
    mnuResultViewRightClick.setText(QStringLiteral("ResultView_RightClick"));
    mnuResultViewRightClick.setVisible(false);
}

QList<QAction*> MainMenus::fileItems()
{
    return {&mnuRefresh, &mnuConnectServer, &pSeperator0, &mnuExit};
}

QList<QAction*> MainMenus::viewItems()
{
    return {&mnuViewNormal, &mnuViewBridge, &mnuViewAgency};
}

QList<QAction*> MainMenus::actionItems()
{
    return {&mnuSearch,         &mnuImportUser,   &mnuConnectToThisTalvoServer, &mnuSepAgency,
            &mnuAgencyCreateNew, &mnuAgencyRemove, &mnuLocationSep,              &mnuLocationView,
            &mnuLocationDelete};
}

QList<QAction*> MainMenus::helpItems()
{
    return {&mnuHelpView, &pSeperator2, &mnuCheckForUpdatedVersion, &pSeperator1, &mnuAbout};
}

QList<QAction*> MainMenus::resultViewItems()
{
    return {&mnuMoveSubscriber, &mnuDeleteSubscriber};
}

void MainMenus::loadCaptions()
{
    // Pairs each item with its string id. The array size must equal the number of entries: any
    // extra slots would be null pairs that the loop dereferences.
    const std::array<std::pair<QAction*, int>, 21> captions{{{&mnuFile, 1011},
                                                             {&mnuRefresh, 1059},
                                                             {&mnuConnectServer, 1028},
                                                             {&mnuExit, 1036},
                                                             {&mnuNode, 1009},
                                                             {&mnuSearch, 1064},
                                                             {&mnuImportUser, 1111},
                                                             {&mnuConnectToThisTalvoServer, 1127},
                                                             {&mnuHelp, 1012},
                                                             {&mnuHelpView, 1045},
                                                             {&mnuCheckForUpdatedVersion, 1139},
                                                             {&mnuAbout, 1017},
                                                             {&mnuMoveSubscriber, 1051},
                                                             {&mnuDeleteSubscriber, 1115},
                                                             {&mnuView, 1187},
                                                             {&mnuViewNormal, 1188},
                                                             {&mnuViewBridge, 1189},
                                                             {&mnuViewAgency, 1190},
                                                             {&mnuAgencyCreateNew, 1191},
                                                             {&mnuAgencyRemove, 1155},
                                                             {&mnuLocationDelete, 1193}}};
    for (const auto& [item, number] : captions)
        item->setText(myLoadString(number));
}

void MainMenus::checkMenus(const classRSV& node)
{
    Routine routine(QStringLiteral("[frmMain]checkMenus"), ErrorForm::Bounded);
    routine.run([&] {
        // Agency items are shown only in the Agency view, whatever node is selected.
        const bool agencyView = programState().nViewMode == ViewMode::Agency;
        for (QAction* item : {&mnuSepAgency, &mnuAgencyCreateNew, &mnuAgencyRemove})
            item->setVisible(agencyView);

        // Starts from a baseline of Refresh and Search on and the node-specific items off; the
        // switch then turns on only what this node type allows.
        enable({&mnuRefresh, &mnuSearch}, true);
        enable({&mnuImportUser, &mnuConnectToThisTalvoServer, &mnuAgencyRemove, &mnuAgencyCreateNew,
                &mnuLocationDelete, &mnuLocationView},
               false);

        switch (node.TypeOfNode()) {
        case nodetypeHomeServer:
            // Import follows the node's stored flag, which ImportUserCommand sets after asking the
            // import control.
            mnuImportUser.setEnabled(node.fImportAllowed());
            enable({&mnuConnectToThisTalvoServer, &mnuAgencyCreateNew}, true);
            break;
        case nodetypeSearchResults:
            // A search-results node cannot be searched again.
            mnuSearch.setEnabled(false);
            break;
        case nodetypeDeliveryLocation:
            mnuLocationView.setEnabled(true);
            // Delete is off when the node's location type is 10 and on for every other type.
            mnuLocationDelete.setEnabled(node.nLocationType() != 10);
            break;
        case nodetypeAgency:
            mnuSearch.setEnabled(false);
            mnuAgencyRemove.setEnabled(true);
            break;
        // Global and dialing-domain nodes keep just the baseline of Refresh and Search.
        case nodetypeGlobal:
        case nodetypeDialingDomain:
            break;
        }
    });
}

void MainMenus::setViewMenus()
{
    ProgramState& state = programState();
    // Falls back to Normal before any item is checked, so the checked item is never a hidden
    // Agency item.
    if (!state.fAgencySupport && state.nViewMode == ViewMode::Agency)
        state.nViewMode = ViewMode::Normal;
    mnuViewAgency.setVisible(state.fAgencySupport);
    // All three are cleared first, so exactly one view item ends up checked.
    for (QAction* item : viewItems())
        item->setChecked(false);
    viewItem(state.nViewMode).setChecked(true);
    // The whole View menu hides when the server has neither agencies nor bridge networking.
    mnuView.setVisible(state.fAgencySupport || state.fBridgeNetworking);
}

QAction& MainMenus::viewItem(ViewMode viewMode)
{
    // Any mode other than Bridge or Agency maps to the Normal item, so a valid reference is always
    // returned.
    switch (viewMode) {
    case ViewMode::Bridge:
        return mnuViewBridge;
    case ViewMode::Agency:
        return mnuViewAgency;
    case ViewMode::Normal:
        break;
    }
    return mnuViewNormal;
}

} // namespace talvo::rostavia
