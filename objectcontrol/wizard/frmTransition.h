/*
 * Declares the transition page's window, which keeps its TransitionPage and the side panel whose
 * heading and body showPage fills.
 */
#pragma once

#include "objectcontrol/wizard/TransitionPage.h"
#include "objectcontrol/wizard/WizardPageDialog.h"

namespace talvo::objectcontrol {

class SidePanelBody;

// The transition page's window.
class frmTransition : public WizardPageDialog {
    Q_OBJECT
public:
    using Logic = TransitionPage;
    explicit frmTransition(TransitionPage& page);

    Q_INVOKABLE void frmTransition_Auto_Init();

protected:
    void showPage() override;

private:
    TransitionPage& m_transition;
    SidePanelBody* m_panel;
};

} // namespace talvo::objectcontrol
