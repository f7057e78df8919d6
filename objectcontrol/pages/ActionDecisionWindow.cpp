/*
 * Builds the window shared by the five action decision forms and chooses the form for a topic. The
 * constructor lays out the guidance, the action list, the conversation label, the object text box
 * and the Select button, orders the tabs by the page's configuration, and wires the list and
 * Select to the page's chooseEntry and selectObject. showPage then copies every text and choice
 * from the page logic into the controls, so the page remains the only holder of the state.
 * makeActionDecisionPage finds the window class whose unqualified class name equals the
 * configuration's form name and builds the page through it.
 */
#include "objectcontrol/pages/ActionDecisionWindow.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/util/ShownItems.h"
#include "objectcontrol/wizard/PagePanels.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo::objectcontrol {
namespace {

constexpr int selectCaption = 1096;
constexpr int selectObjectCaption = 1009;

// A control that keeps its place in the layout while it is hidden, so that showing the
// object's controls moves nothing.
template <typename Control>
Control* objectControl(QWidget* parent, const char* name)
{
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
    return control;
}

template <typename Window>
std::shared_ptr<ActionDecisionPage> pageShownBy(WizardRun& run, const ActionDecisionConfig& config)
{
    // Wraps makePage in a plain function, so that each window class can sit in formWindows as a
    // function pointer.
    return makePage<Window>(run, config);
}

// The window classes, each named after its form.
struct FormWindow {
    const QMetaObject& windowClass;
    std::shared_ptr<ActionDecisionPage> (*makePage)(WizardRun& run, const ActionDecisionConfig& config);
};
// The table is scanned in order and the first class whose name matches wins; a form missing from
// it makes makeActionDecisionPage raise a failure.
const FormWindow formWindows[] = {
    {frmCallerInput::staticMetaObject, &pageShownBy<frmCallerInput>},
    {frmAfterMessage::staticMetaObject, &pageShownBy<frmAfterMessage>},
    {frmGreetings::staticMetaObject, &pageShownBy<frmGreetings>},
    {frmSubscriber::staticMetaObject, &pageShownBy<frmSubscriber>},
    {frmDirectoryHandler::staticMetaObject, &pageShownBy<frmDirectoryHandler>},
};

// "talvo::objectcontrol::frmGreetings" gives "frmGreetings".
QString formNameOf(const QMetaObject& windowClass)
{
    const QString className = QLatin1String(windowClass.className());
    // lastIndexOf returns -1 for a name without colons, so mid(0) keeps the whole name:
    // "frmSubscriber" stays "frmSubscriber".
    return className.mid(className.lastIndexOf(QLatin1Char(':')) + 1);
}

} // namespace

ActionDecisionWindow::ActionDecisionWindow(ActionDecisionPage& page)
    : WizardPageDialog(page), m_decision(page), m_header(new HeaderBand(this)),
      lblGuidance(plainTextLabel(this, "lblGuidance")), comboAction(new QComboBox(this)),
      lblConversation(objectControl<QLabel>(this, "lblConversation")),
      txtActionObject(objectControl<QLineEdit>(this, "txtActionObject")),
      cmdSelect(objectControl<QPushButton>(this, "cmdSelect"))
{
    comboAction->setObjectName(QStringLiteral("comboAction"));
    comboAction->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Disabled, so the object's name can be read but only the Select button can change it.
    txtActionObject->setEnabled(false);
    // Without auto-default, the Select button does not become the dialog's default when it takes
    // focus, so Enter does not press it.
    cmdSelect->setAutoDefault(false);

    auto* choice = new QGridLayout;
    choice->setContentsMargins(9, 12, 9, 6);
    choice->setHorizontalSpacing(12);
    choice->setVerticalSpacing(8);
    // Row 0 holds the guidance across both columns, row 1 the action list and the conversation
    // label, and row 2 the text box and Select; the stretch of row 3 keeps these rows at the top.
    choice->addWidget(lblGuidance, 0, 0, 1, 2);
    choice->addWidget(comboAction, 1, 0);
    choice->addWidget(lblConversation, 1, 1);
    choice->addWidget(txtActionObject, 2, 0);
    choice->addWidget(cmdSelect, 2, 1, Qt::AlignLeft);
    choice->setColumnStretch(0, 1);
    choice->setColumnStretch(1, 1);
    choice->setRowStretch(3, 1);
    body().addWidget(m_header);
    body().addLayout(choice, 1);
    orderTabs(page.config().actionListTab);

    // activated fires only on the administrator's choice and not on showPage's setCurrentIndex, so
    // showing the page does not choose the entry again.
    connect(comboAction, &QComboBox::activated, &page, &ActionDecisionPage::chooseEntry);
    connect(cmdSelect, &QPushButton::clicked, &page, &ActionDecisionPage::selectObject);
    // Replaces the caption that setCaptions gave the button with the select-object caption
    // whenever the newly chosen entry needs an object.
    connect(&page, &ActionDecisionPage::entryChosen, this, [this] {
        if (m_decision.objectEntryChosen())
            cmdSelect->setText(myLoadString(selectObjectCaption));
    });
}

void ActionDecisionWindow::orderTabs(ActionListTab actionListTab)
{
    // The frame's buttons come first and the three choice controls follow in the order the
    // configuration asks. With BeforeSelect the chain runs Help, Back, Next, Cancel, action list,
    // Select, text box.
    QList<QWidget*> order = {cmdHelp, cmdBack, cmdNext, cmdCancel};
    if (actionListTab == ActionListTab::BeforeSelect)
        order.append({comboAction, cmdSelect, txtActionObject});
    else
        order.append({txtActionObject, cmdSelect, comboAction});
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void ActionDecisionWindow::setCaptions()
{
    setFrameCaptions();
    cmdSelect->setText(myLoadString(selectCaption));
}

void ActionDecisionWindow::showPage()
{
    WizardPageDialog::showPage();
    m_header->setTexts(m_decision.title(), m_decision.description());
    lblGuidance->setText(m_decision.guidance());
    showComboItems(*comboAction, m_decision.actionTexts());
    // chosenEntry is -1 before the first showing, which leaves no entry of the list current.
    comboAction->setCurrentIndex(m_decision.chosenEntry());
    const bool objectEntry = m_decision.objectEntryChosen();
    for (QWidget* control : {static_cast<QWidget*>(lblConversation), static_cast<QWidget*>(txtActionObject),
                             static_cast<QWidget*>(cmdSelect)})
        control->setVisible(objectEntry);
    // Enabled only together with the object controls, so Select works only for an action that
    // needs an object.
    cmdSelect->setEnabled(objectEntry);
    txtActionObject->setText(m_decision.objectText());
    lblConversation->setText(m_decision.conversationText());
}

std::shared_ptr<ActionDecisionPage> makeActionDecisionPage(WizardRun& run, DecisionTopic topic)
{
    const ActionDecisionConfig& config = ActionDecisionConfig::of(topic);
    for (const FormWindow& window : formWindows)
        if (formNameOf(window.windowClass) == config.formName)
            return window.makePage(run, config);
    raiseFailure(unspecifiedFailureNumber,
                 QStringLiteral("The form ") + config.formName + QStringLiteral(" has no window."));
}

} // namespace talvo::objectcontrol
