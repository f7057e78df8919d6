/*
 * Builds the welcome page's window: a side panel with a heading and body, and below them a
 * read-only, unwrapped status box. showPage refills all three from the WelcomePage each time. An
 * event filter on the status box's viewport moves focus to Next after a mouse release, but only
 * while Next is enabled.
 */
#include "objectcontrol/wizard/frmWelcome.h"

#include "common/localize/Localize.h"
#include "objectcontrol/wizard/PagePanels.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo::objectcontrol {
namespace {

constexpr int startWizardTip = 1140;

} // namespace

frmWelcome::frmWelcome(WelcomePage& page)
    : WizardPageDialog(page), m_welcome(page), m_panel(new SidePanelBody(this)), txtStatus(new QPlainTextEdit(this))
{
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    txtStatus->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The filter is installed on the viewport rather than the edit, because a QPlainTextEdit's
    // mouse events reach its viewport.
    txtStatus->viewport()->installEventFilter(this);
    m_panel->below().addWidget(txtStatus);
    body().addWidget(m_panel);
    completeLoad();
}

void frmWelcome::frmWelcome_Auto_Init()
{
    setFrameCaptions();
    cmdNext->setToolTip(myLoadString(startWizardTip));
}

void frmWelcome::showPage()
{
    WizardPageDialog::showPage();
    m_panel->heading().setText(m_welcome.welcomeText());
    m_panel->body().setText(m_welcome.bodyText());
    showPlainText(*txtStatus, m_welcome.status());
}

bool frmWelcome::eventFilter(QObject* watched, QEvent* event)
{
    // A click into the status box hands the focus to Next.
    if (watched == txtStatus->viewport() && event->type() == QEvent::MouseButtonRelease && cmdNext->isEnabled())
        cmdNext->setFocus();
    // The event is never consumed here; the base dialog's filter still sees it.
    return WizardPageDialog::eventFilter(watched, event);
}

} // namespace talvo::objectcontrol
