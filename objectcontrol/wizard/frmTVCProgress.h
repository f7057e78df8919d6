#pragma once

#include "objectcontrol/wizard/ProgressPage.h"
#include "objectcontrol/wizard/WizardPageDialog.h"

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

namespace talvo::objectcontrol {

class HeaderBand;

// The progress page's window: the pending actions, the status line and the bar.
class frmTVCProgress : public WizardPageDialog {
    Q_OBJECT
public:
    using Logic = ProgressPage;
    explicit frmTVCProgress(ProgressPage& page);

    Q_INVOKABLE void frmTVCProgress_Auto_Init();

protected:
    void showPage() override;

private:
    void showProgress();

    ProgressPage& m_progress;
    HeaderBand* m_header;
    QPlainTextEdit* lstActions;
    QLineEdit* txtStatus;
    QProgressBar* pgbarOverall;
};

} // namespace talvo::objectcontrol
