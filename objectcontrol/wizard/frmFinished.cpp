/*
 * Builds the last page's window with a Finish button in place of Next. It shows a white panel
 * holding a bold heading, an indented body text, the summary of changes and a closing text. The
 * captions come from frmFinished_Auto_Init, and the page's texts are read from FinishedPage each
 * time showPage runs.
 */
#include "objectcontrol/wizard/frmFinished.h"

#include "common/localize/Localize.h"
#include "objectcontrol/wizard/PagePanels.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo::objectcontrol {
namespace {

constexpr int finishCaption = 1060;
constexpr int finishTip = 1039;
constexpr int summaryCaption = 1145;
constexpr int closeCaption = 1036;

} // namespace

// The labels and the summary box are made in the member initializers, so they exist before the
// constructor body arranges them.
frmFinished::frmFinished(FinishedPage& page)
    : WizardPageDialog(page, NextButton::Finish), m_finished(page), lblFinished(plainTextLabel(this, "lblFinished")),
      lblBody(plainTextLabel(this, "lblBody")), lblFinish(plainTextLabel(this, "lblFinish")),
      txtChangesMade(summaryLinesBox(this, "txtChangesMade")), lblClose(plainTextLabel(this, "lblClose"))
{
    QFont bold = lblFinished->font();
    bold.setBold(true);
    // The heading is bold at 1.2 times the font size, so a 10-point font becomes 12 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblFinished->setFont(bold);
    // An 18-pixel left margin indents the body under the heading.
    lblBody->setContentsMargins(18, 0, 0, 0);

    auto* panel = new QWidget(this);
    paintWhite(*panel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(9, 9, 9, 9);
    for (QWidget* control : {static_cast<QWidget*>(lblFinished), static_cast<QWidget*>(lblBody),
                             static_cast<QWidget*>(lblFinish)})
        layout->addWidget(control);
    // The summary box has stretch 1 and takes the panel's spare height.
    layout->addWidget(txtChangesMade, 1);
    layout->addWidget(lblClose);
    body().addWidget(panel);
    // completeLoad comes last because it loads the captions and shows the page, and both need the
    // controls.
    completeLoad();
}

void frmFinished::frmFinished_Auto_Init()
{
    setFrameCaptions();
    // This overrides the caption setFrameCaptions gave cmdNext.
    cmdNext->setText(myLoadString(finishCaption));
    cmdNext->setToolTip(myLoadString(finishTip));
    lblFinish->setText(myLoadString(summaryCaption));
    lblClose->setText(myLoadString(closeCaption));
}

void frmFinished::showPage()
{
    // The base shows the caption and the buttons first, then this fills the texts from the page.
    WizardPageDialog::showPage();
    lblFinished->setText(m_finished.finishedText());
    lblBody->setText(m_finished.bodyText());
    showPlainText(*txtChangesMade, m_finished.summary());
}

} // namespace talvo::objectcontrol
