/*
 * Builds the window of one wizard page: the page's body layout above a rule and a row of Back,
 * Next or Finish, Cancel and Help. The buttons forward their presses to the page, and each changed
 * signal of the page copies its caption and button states into the window. Closing through the
 * close box or Escape is left to the page, which decides whether the run is cancelled.
 */
#include "objectcontrol/wizard/WizardPageDialog.h"

#include "common/help/HelpFile.h"
#include "common/localize/CaptionLoader.h"
#include "common/localize/Localize.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo::objectcontrol {
namespace {

constexpr int helpCaption = 1006;
constexpr int nextCaption = 1007;
constexpr int backCaption = 1011;
constexpr int cancelCaption = 1016;

// The window's size as the welcome page has it; every later page takes the welcome
// page's place and size.
constexpr QSize pageSize(520, 380);

QPushButton* frameButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // No button becomes the default by taking the focus; only Next is made the default below, so
    // Enter presses Next.
    button->setAutoDefault(false);
    button->setMinimumWidth(80);
    return button;
}

QFrame* rule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

WizardPageDialog::WizardPageDialog(WizardPage& page, NextButton nextButton)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_page(page)
{
    setObjectName(page.formName());
    resize(pageSize);

    cmdBack = frameButton(this, "cmdBack");
    // A finishing page's button gets the object name cmdFinish, while the member stays cmdNext.
    cmdNext = frameButton(this, nextButton == NextButton::Finish ? "cmdFinish" : "cmdNext");
    cmdNext->setDefault(true);
    cmdCancel = frameButton(this, "cmdCancel");
    cmdHelp = frameButton(this, "cmdHelp");

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(9, 6, 9, 9);
    buttons->addStretch(1);
    for (QPushButton* button : {cmdBack, cmdNext})
        buttons->addWidget(button);
    buttons->addSpacing(12);
    for (QPushButton* button : {cmdCancel, cmdHelp})
        buttons->addWidget(button);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(m_body, 1);
    layout->addWidget(rule(this));
    layout->addLayout(buttons);

    connect(cmdBack, &QPushButton::clicked, &page, &WizardPage::back);
    connect(cmdNext, &QPushButton::clicked, &page, &WizardPage::next);
    connect(cmdCancel, &QPushButton::clicked, &page, &WizardPage::cancel);
    // Help opens the help file directly rather than going through the page.
    connect(cmdHelp, &QPushButton::clicked, this, [this] { showCHMHelp(getHelpFileName(), this); });
    connect(&page, &WizardPage::changed, this, &WizardPageDialog::showPage);
    // The focus moves only to an enabled Next; a disabled button leaves it where it is.
    connect(&page, &WizardPage::nextFocusRequested, this, [this] {
        if (cmdNext->isEnabled())
            cmdNext->setFocus();
    });
}

WizardPageDialog::~WizardPageDialog() = default;

void WizardPageDialog::completeLoad()
{
    // Fonts and captions are applied before the first showPage, so the window opens with the
    // page's current state.
    setFormFonts(this);
    runCaptionLoader(*this, QStringLiteral("_Auto_Init"));
    showPage();
}

void WizardPageDialog::setFrameCaptions()
{
    cmdBack->setText(myLoadString(backCaption));
    cmdNext->setText(myLoadString(nextCaption));
    cmdCancel->setText(myLoadString(cancelCaption));
    cmdHelp->setText(myLoadString(helpCaption));
}

void WizardPageDialog::showPage()
{
    // An empty caption leaves the window's title as it is, so a page that never sets one keeps the
    // last title.
    if (!m_page.caption().isEmpty())
        setWindowTitle(m_page.caption());
    const WizardPage::Buttons& buttons = m_page.buttons();
    cmdBack->setEnabled(buttons.back);
    cmdNext->setEnabled(buttons.next);
    cmdCancel->setEnabled(buttons.cancel);
    cmdHelp->setEnabled(buttons.help);
}

void WizardPageDialog::closeEvent(QCloseEvent* event)
{
    // The page decides; the page list closes the window when the run moves or ends.
    event->ignore();
    m_page.closeWindow();
}

void WizardPageDialog::reject()
{
    // Escape and other rejects do not close the dialog here; like the close box, they go to the
    // page.
    m_page.closeWindow();
}

} // namespace talvo::objectcontrol
