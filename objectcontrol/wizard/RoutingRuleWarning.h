#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace talvo::objectcontrol {

// The warning that call routing rules of the source server still send calls to the
// object being deleted. The rules are not changed; the warning names them and leads to
// the server's routing-rule page, where the administrator can change them.
struct RoutingRuleWarning {
    // The source server, whose routing-rule page the names lead to.
    QString sourceServer;
    // The rules' display names in the server's order.
    QStringList ruleNames;

    // "The following call routing rule(s) ..." (string 1148).
    static QString warningText();
    // The names joined by ", ".
    QString rulesText() const;
    // Opens the routing-rule page of the source server in the desktop's browser.
    void openRoutingRules() const;
};

// Shows the warning as a modal dialog (dlgWarning) and returns when it is closed,
// unless a test has put a presenter of its own in place.
void showRoutingRuleWarning(const RoutingRuleWarning& warning);
// Nullopt puts the dialog back.
void setRoutingRuleWarningPresenter(std::optional<std::function<void(const RoutingRuleWarning&)>> presenter);

} // namespace talvo::objectcontrol
