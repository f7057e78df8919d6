/*
 * Builds the progress page's window: a header band, a box of pending actions, a read-only,
 * disabled status line and a progress bar without text. Each progressed signal from the page runs
 * showProgress and repaints at once. showPage refreshes the header and the action list first, then
 * the status and the bar.
 */
#include "objectcontrol/wizard/frmTVCProgress.h"

#include "objectcontrol/wizard/PagePanels.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace talvo::objectcontrol {

frmTVCProgress::frmTVCProgress(ProgressPage& page)
    : WizardPageDialog(page), m_progress(page), m_header(new HeaderBand(this)),
      lstActions(summaryLinesBox(this, "lstActions")), txtStatus(new QLineEdit(this)),
      pgbarOverall(new QProgressBar(this))
{
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    // Disabled as well as read-only, so the status line takes neither focus nor input.
    txtStatus->setEnabled(false);
    pgbarOverall->setObjectName(QStringLiteral("pgbarOverall"));
    pgbarOverall->setTextVisible(false);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(9, 6, 9, 6);
    content->addWidget(lstActions, 1);
    content->addWidget(txtStatus);
    content->addWidget(pgbarOverall);
    body().addWidget(m_header);
    body().addLayout(content, 1);

    connect(&page, &ProgressPage::progressed, this, [this] {
        showProgress();
        // The engine holds the thread: the window shows each step now, not when it pumps.
        repaint();
    });
    completeLoad();
}

void frmTVCProgress::frmTVCProgress_Auto_Init()
{
    setFrameCaptions();
}

void frmTVCProgress::showPage()
{
    WizardPageDialog::showPage();
    m_header->setTexts(m_progress.title(), m_progress.description());
    showPlainText(*lstActions, m_progress.actions().join(QLatin1Char('\n')));
    showProgress();
}

void frmTVCProgress::showProgress()
{
    txtStatus->setText(m_progress.status());
    // The maximum is set before the value, so the new value is checked against the new range, not
    // the old one.
    pgbarOverall->setMaximum(m_progress.progressMaximum());
    pgbarOverall->setValue(m_progress.progressValue());
}

} // namespace talvo::objectcontrol
