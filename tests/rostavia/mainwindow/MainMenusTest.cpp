/*
 * Checks MainMenus on its own: which Action items checkMenus enables and shows for each node kind
 * and view mode, how setViewMenus shows the View menu and corrects the view mode against the
 * server's capabilities, and which captions and shortcuts loadCaptions sets. Every test writes to
 * the shared ProgramState, so the fixture's destructor puts the view mode and both capability
 * flags back for whichever test runs next.
 */
#include "common/localize/Localize.h"
#include "rostavia/mainwindow/MainMenus.h"
#include "rostavia/startup/ProgramState.h"

#include <gtest/gtest.h>

namespace talvo::rostavia::test {
namespace {

class MainMenusTest : public ::testing::Test {
protected:
    // gtest builds a fresh fixture for each test, so each test starts from a new MainMenus with
    // its captions loaded.
    MainMenusTest() { menus.loadCaptions(); }
    ~MainMenusTest() override
    {
        // programState() outlives the fixture, so a view mode or flag set by one case would
        // otherwise carry into later tests.
        ProgramState& state = programState();
        state.nViewMode = ViewMode::Normal;
        state.fAgencySupport = false;
        state.fBridgeNetworking = false;
    }

    // Enabled state of Search, Import User, Connect, Create Agency, Remove Agency, View
    // Location and Delete Location, as "1" and "0".
    QString actionStates() const
    {
        QString states;
        // The order of this list fixes the character positions in the expected strings. For
        // example, "1011000" reads as Search on, Import User off, Connect on, Create Agency on,
        // and the other three off.
        for (const QAction* item : {&menus.mnuSearch, &menus.mnuImportUser, &menus.mnuConnectToThisTalvoServer,
                                    &menus.mnuAgencyCreateNew, &menus.mnuAgencyRemove, &menus.mnuLocationView,
                                    &menus.mnuLocationDelete})
            states += item->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return states;
    }

    // Only the node type is set; every other field keeps classRSV's defaults unless a case changes
    // it.
    static classRSV node(enumNodeType kind)
    {
        classRSV tag;
        tag.setTypeOfNode(kind);
        return tag;
    }

    MainMenus menus;
};

TEST_F(MainMenusTest, CheckMenusOffersWhatEachNodeKindSupports)
{
    // Hidden items are disabled as well; the agency items are hidden outside this view.
    programState().nViewMode = ViewMode::Agency;
    // This differs from the plain server case only in the second character (Import User), so
    // import permission alone decides that item.
    classRSV importRefused = node(nodetypeHomeServer);
    importRefused.setFImportAllowed(false);
    // These two delivery locations differ only in location type: type 10 is expected to lose
    // Delete Location while type 5 keeps it.
    classRSV pellanLocation = node(nodetypeDeliveryLocation);
    pellanLocation.setNLocationType(10);
    classRSV amisLocation = node(nodetypeDeliveryLocation);
    amisLocation.setNLocationType(5);

    const struct {
        const char* name;
        classRSV tag;
        const char* states;
    } cases[] = {
        {"root", node(nodetypeGlobal), "1000000"},
        {"dialing domain", node(nodetypeDialingDomain), "1000000"},
        {"server", node(nodetypeHomeServer), "1111000"},
        {"server refused for import", importRefused, "1011000"},
        {"search results", node(nodetypeSearchResults), "0000000"},
        {"primary location", node(nodetypeDeliveryLocation), "1000011"},
        {"AMIS location", amisLocation, "1000011"},
        {"Pellan Networking location", pellanLocation, "1000010"},
        {"agency", node(nodetypeAgency), "0000100"},
    };
    // Each case pairs a tag with a seven-character pattern in actionStates order; name labels any
    // failure.
    for (const auto& [name, tag, states] : cases) {
        // Moving the menus to another state first shows that checkMenus sets every item itself
        // rather than leaning on what the previous case left.
        menus.checkMenus(node(nodetypeDeliveryLocation)); // a different state before each case
        menus.checkMenus(tag);
        EXPECT_EQ(actionStates(), QLatin1String(states)) << name;
        // Refresh stays enabled for every kind, even search results, where all seven tracked items
        // are off.
        EXPECT_TRUE(menus.mnuRefresh.isEnabled()) << name;
    }
}

TEST_F(MainMenusTest, AgencyItemsShowOnlyInTheAgencyView)
{
    // Only the Agency mode may show the agency separator and its two items.
    for (const ViewMode mode : {ViewMode::Normal, ViewMode::Bridge, ViewMode::Agency}) {
        programState().nViewMode = mode;
        menus.checkMenus(node(nodetypeHomeServer));
        const bool agencyView = mode == ViewMode::Agency;
        EXPECT_EQ(menus.mnuSepAgency.isVisible(), agencyView);
        EXPECT_EQ(menus.mnuAgencyCreateNew.isVisible(), agencyView);
        EXPECT_EQ(menus.mnuAgencyRemove.isVisible(), agencyView);
        // View Location is visible in every mode; only its enabled state depends on the node.
        EXPECT_TRUE(menus.mnuLocationView.isVisible());
    }
}

TEST_F(MainMenusTest, ViewMenuFollowsTheServersCapabilities)
{
    ProgramState& state = programState();
    // before is the mode set ahead of setViewMenus and after is the mode it must leave. In the
    // first case, Agency falls back to Normal when agencies are not supported, and the View menu
    // is hidden because neither capability is present.
    const struct {
        bool agencies;
        bool bridge;
        ViewMode before;
        ViewMode after;
        bool viewMenuShown;
    } cases[] = {
        {false, false, ViewMode::Agency, ViewMode::Normal, false},
        {false, true, ViewMode::Normal, ViewMode::Normal, true},
        {true, false, ViewMode::Agency, ViewMode::Agency, true},
        {true, true, ViewMode::Normal, ViewMode::Normal, true},
    };
    for (const auto& c : cases) {
        state.fAgencySupport = c.agencies;
        state.fBridgeNetworking = c.bridge;
        state.nViewMode = c.before;
        menus.setViewMenus();
        EXPECT_EQ(state.nViewMode, c.after);
        EXPECT_EQ(menus.mnuView.isVisible(), c.viewMenuShown);
        EXPECT_EQ(menus.mnuViewAgency.isVisible(), c.agencies);
        // The Bridge item is expected hidden in every case, even with bridge networking on.
        EXPECT_FALSE(menus.mnuViewBridge.isVisible());
        // Exactly one view item is checked: the one for the mode setViewMenus left in effect.
        for (const ViewMode mode : {ViewMode::Normal, ViewMode::Bridge, ViewMode::Agency})
            EXPECT_EQ(menus.viewItem(mode).isChecked(), mode == c.after);
    }
}

TEST_F(MainMenusTest, CaptionsComeFromTheStringTableButViewThisLocation)
{
    EXPECT_EQ(menus.mnuFile.text(), myLoadString(1011));
    EXPECT_EQ(menus.mnuLocationDelete.text(), myLoadString(1193));
    // This is the one caption compared with fixed text instead of a string-table entry.
    EXPECT_EQ(menus.mnuLocationView.text(), QStringLiteral("View This Location"));
    EXPECT_EQ(menus.mnuRefresh.shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(menus.mnuImportUser.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
}

} // namespace
} // namespace talvo::rostavia::test
