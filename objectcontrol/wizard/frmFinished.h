#pragma once

#include "objectcontrol/wizard/FinishedPage.h"
#include "objectcontrol/wizard/WizardPageDialog.h"

class QLabel;
class QPlainTextEdit;

namespace talvo::objectcontrol {

// The finished page's window: which wizard finished and the summary of its changes.
class frmFinished : public WizardPageDialog {
    Q_OBJECT
public:
    using Logic = FinishedPage;
    explicit frmFinished(FinishedPage& page);

    Q_INVOKABLE void frmFinished_Auto_Init();

protected:
    void showPage() override;

private:
    FinishedPage& m_finished;
    QLabel* lblFinished;
    QLabel* lblBody;
    QLabel* lblFinish;
    QPlainTextEdit* txtChangesMade;
    QLabel* lblClose;
};

} // namespace talvo::objectcontrol
