#pragma once

#include "objectcontrol/wizard/RoutingRuleWarning.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace talvo::objectcontrol {

// The routing-rule warning: the warning text, OK, and the rules' names as a link to
// the source server's routing-rule page.
class dlgWarning : public QDialog {
    Q_OBJECT
public:
    explicit dlgWarning(RoutingRuleWarning warning, QWidget* parent = nullptr);

    // Caption and OK in the current language; the language switch calls it by name.
    Q_INVOKABLE void dlgWarning_Auto_Init();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RoutingRuleWarning m_warning;
    QLabel* lblWarning = nullptr;
    QPushButton* OKButton = nullptr;
    QLabel* lblRules = nullptr;
};

} // namespace talvo::objectcontrol
