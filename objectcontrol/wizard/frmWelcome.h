/*
 * Declares the welcome page's window, with its WelcomePage, the side panel for the greeting and
 * the status box whose viewport eventFilter watches.
 */
#pragma once

#include "objectcontrol/wizard/WelcomePage.h"
#include "objectcontrol/wizard/WizardPageDialog.h"

class QPlainTextEdit;

namespace talvo::objectcontrol {

class SidePanelBody;

// The welcome page's window: greeting and the pre-checks' status box.
class frmWelcome : public WizardPageDialog {
    Q_OBJECT
public:
    using Logic = WelcomePage;
    explicit frmWelcome(WelcomePage& page);

    Q_INVOKABLE void frmWelcome_Auto_Init();

protected:
    void showPage() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WelcomePage& m_welcome;
    SidePanelBody* m_panel;
    QPlainTextEdit* txtStatus;
};

} // namespace talvo::objectcontrol
