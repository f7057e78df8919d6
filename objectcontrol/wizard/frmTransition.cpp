/*
 * Builds the transition page's window on a side panel with stretch below its text. Each time the
 * page is shown, it takes the page's welcome and body texts, but keeps the earlier text for any
 * that the page leaves empty.
 */
#include "objectcontrol/wizard/frmTransition.h"

#include "common/localize/Localize.h"
#include "objectcontrol/wizard/PagePanels.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo::objectcontrol {
namespace {

constexpr int startWizardTip = 1140;

} // namespace

frmTransition::frmTransition(TransitionPage& page)
    : WizardPageDialog(page), m_transition(page), m_panel(new SidePanelBody(this))
{
    m_panel->below().addStretch(1);
    body().addWidget(m_panel);
    completeLoad();
}

void frmTransition::frmTransition_Auto_Init()
{
    setFrameCaptions();
    // The tooltip uses the same localized string number as the welcome page's Next button.
    cmdNext->setToolTip(myLoadString(startWizardTip));
    // Until the page is shown again, which puts the run's texts in.
    m_panel->body().setText(QStringLiteral("Description body goes here."));
}

void frmTransition::showPage()
{
    WizardPageDialog::showPage();
    if (!m_transition.welcomeText().isEmpty())
        m_panel->heading().setText(m_transition.welcomeText());
    if (!m_transition.bodyText().isEmpty())
        m_panel->body().setText(m_transition.bodyText());
}

} // namespace talvo::objectcontrol
