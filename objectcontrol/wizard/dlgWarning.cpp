/*
 * Builds the routing-rule warning dialog. The rules label is made to look like a link, and an
 * event filter turns a left click on it into opening the routing rules. The captions can be
 * reloaded on their own through dlgWarning_Auto_Init.
 */
#include "objectcontrol/wizard/dlgWarning.h"

#include "common/localize/Localize.h"
#include "objectcontrol/wizard/PagePanels.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace talvo::objectcontrol {
namespace {

constexpr int warningCaption = 1160;
constexpr int okCaption = 1090;

} // namespace

dlgWarning::dlgWarning(RoutingRuleWarning warning, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_warning(std::move(warning))
{
    setObjectName(QStringLiteral("dlgWarning"));
    // Names from a server are shown as they are, never as markup.
    lblWarning = plainTextLabel(this, "lblWarning");
    lblWarning->setText(RoutingRuleWarning::warningText());
    lblRules = plainTextLabel(this, "lblRules");
    lblRules->setText(m_warning.rulesText());
    QFont linkFont = lblRules->font();
    linkFont.setUnderline(true);
    lblRules->setFont(linkFont);
    // The underlined font, blue colour and pointing cursor are what make the rules label look like
    // a link.
    lblRules->setStyleSheet(QStringLiteral("color: blue;"));
    lblRules->setCursor(Qt::PointingHandCursor);
    // The filter routes the label's events to this dialog's eventFilter.
    lblRules->installEventFilter(this);
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // As the default button, OK is what Enter presses.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblWarning, 0, 0);
    // The warning sits on the left with OK top-aligned on its right, and the rules span both
    // columns below. Column 0 takes any extra width.
    layout->addWidget(OKButton, 0, 1, Qt::AlignTop);
    layout->addWidget(lblRules, 1, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    lblWarning->setMinimumWidth(390);

    // The form's fonts are applied before the captions are loaded.
    setFormFonts(this);
    dlgWarning_Auto_Init();
}

void dlgWarning::dlgWarning_Auto_Init()
{
    setWindowTitle(myLoadString(warningCaption));
    OKButton->setText(myLoadString(okCaption));
}

bool dlgWarning::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the rules label opens the rules, and returning true keeps the
    // label from handling it. All other events go to QDialog.
    if (watched == lblRules && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_warning.openRoutingRules();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace talvo::objectcontrol
