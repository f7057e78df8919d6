#pragma once

#include <QString>

#include <functional>

namespace talvo::rostavia {

// The main window's agency commands on the connected server: Create New Agency, Remove
// Agency, and the edit of an agency's extension ranges, which no menu item offers. The
// window hands in the text of the tree's selected node, its Refresh command and how it
// brings an agency's node into sight.
class AgencyCommands {
public:
    AgencyCommands(std::function<QString()> selectedNodeText, std::function<void()> refresh,
                   std::function<void(const QString& agency)> showAgency);

    // Shows the agency dialog in create mode; the window is refreshed unless it was
    // cancelled, and a new agency's node is brought into sight.
    void mnuAgencyCreateNew_Click();
    // Removes the selected agency after asking, unless subscribers still belong to it.
    void mnuAgencyRemove_Click();
    // Shows the agency dialog in edit mode for the selected agency.
    void mnuAgencyEdit_Click();

private:
    std::function<QString()> m_selectedNodeText;
    std::function<void()> m_refresh;
    std::function<void(const QString& agency)> m_showAgency;
};

} // namespace talvo::rostavia
