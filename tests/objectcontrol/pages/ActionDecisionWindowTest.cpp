/*
 * Checks the Qt windows of the action-decision page: per topic the form and class names, caption
 * loading and Tab order; a modal run driven by ModalScript; and the widgets shown in two page
 * states, each saved as a screenshot. Windows are built from a page with makeView and driven
 * through their named controls. frmEnd serves as the closing page of the modal run.
 */
#include "common/localize/CaptionLoader.h"
#include "common/localize/Localize.h"
#include "objectcontrol/wizard/WizardPresenter.h"
#include "tests/objectcontrol/pages/DecisionPageRun.h"
#include "tests/objectcontrol/wizard/ModalScript.h"
#include "tests/objectcontrol/wizard/WindowControls.h"
#include "tests/objectcontrol/wizard/WizardFixture.h"
#include "tests/rostavia/mainwindow/Screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace talvo::objectcontrol::test {

// The window of the page that ends the test's runs.
class frmEnd : public WizardPageDialog {
    Q_OBJECT
public:
    using Logic = RecordingPage;
    // Calls completeLoad as soon as it is built, so the window needs no separate load step.
    explicit frmEnd(RecordingPage& page) : WizardPageDialog(page) { completeLoad(); }
    // Q_INVOKABLE makes it callable by name through the meta-object, under the class name plus the
    // _Auto_Init suffix the caption tests pass.
    Q_INVOKABLE void frmEnd_Auto_Init() { setFrameCaptions(); }
};

namespace {

using rostavia::test::saveScreenshot;

// The administrator chooses the entry with that text from the action list.
void chooseAction(QWidget& window, const QString& entry)
{
    auto& combo = control<QComboBox>(window, "comboAction");
    const int index = combo.findText(entry);
    // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction, so
    // it is emitted by hand for the window to react as to a real choice. A text not in the list
    // gives index -1.
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

// The controls that take the focus, in the order the Tab key reaches them from cmdHelp.
QStringList tabOrder(QWidget& window)
{
    const QStringList focusable = {"cmdHelp", "cmdBack",     "cmdNext",         "cmdCancel",
                                   "comboAction", "cmdSelect", "txtActionObject"};
    QStringList order;
    QWidget* start = &control<QPushButton>(window, "cmdHelp");
    QWidget* widget = start;
    // Qt's focus chain is circular, so the walk ends when it comes back to cmdHelp. Widgets not
    // named in focusable, such as labels, are skipped.
    do {
        if (focusable.contains(widget->objectName()))
            order.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != start);
    return order;
}

class ActionDecisionWindowTest : public WizardFixture {
protected:
    ScriptedPicker picker;
};

TEST_F(ActionDecisionWindowTest, EveryFormIsNamedForTheLanguageSwitchAndHasItsTabOrder)
{
    const QStringList objectFirst = {"cmdHelp", "cmdBack", "cmdNext", "cmdCancel", "txtActionObject", "cmdSelect",
                                     "comboAction"};
    const QStringList listFirst = {"cmdHelp", "cmdBack", "cmdNext", "cmdCancel", "comboAction", "cmdSelect",
                                   "txtActionObject"};
    // The caller-input and after-message forms put the object field before the action list in Tab
    // order; the other three put the list first.
    const struct {
        DecisionTopic topic;
        QStringList tabs;
    } cases[] = {
        {DecisionTopic::CallerInput, objectFirst},   {DecisionTopic::AfterMessage, objectFirst},
        {DecisionTopic::AfterGreeting, listFirst},   {DecisionTopic::SubscriberExit, listFirst},
        {DecisionTopic::DirectoryHandler, listFirst},
    };
    for (const auto& testCase : cases) {
        DecisionPageRun wizard(MarroTVC::actionDelete, testCase.topic);
        wizard.next();
        const std::unique_ptr<WizardPageDialog> window = wizard.page->makeView();
        const QString formName = ActionDecisionConfig::of(testCase.topic).formName;
        SCOPED_TRACE(formName.toStdString());

        EXPECT_EQ(window->objectName(), formName);
        // The meta-object's class name must be the namespaced form name, so each form is its own
        // Q_OBJECT class.
        EXPECT_TRUE(window->metaObject()->className() == QStringLiteral("talvo::objectcontrol::") + formName);
        // The caption loader must find the form's _Auto_Init method; afterwards cmdSelect carries
        // the caption "Select".
        EXPECT_TRUE(runCaptionLoader(*window, QStringLiteral("_Auto_Init")));
        EXPECT_EQ(control<QPushButton>(*window, "cmdSelect").text(), QStringLiteral("Select"));
        EXPECT_EQ(tabOrder(*window), testCase.tabs);
    }
}

TEST_F(ActionDecisionWindowTest, InAModalRunTheWindowHandsTheChoiceAndThePickToItsPage)
{
    // The run holds only the page on the source side and frmEnd behind the boundary, so two script
    // steps finish it.
    WizardRun run(MarroTVC::actionDelete, false);
    run.context.set(WizardKeys::SourceSystem, sourceServer);
    run.pages().addState(makeActionDecisionPage(run, DecisionTopic::CallerInput), WizardSide::Source);
    run.pages().addState(makePage<frmEnd>(run, QStringLiteral("frmFinished")), WizardSide::Destination,
                         StateMark::Boundary);
    picker.answers.append(pickedObject(QStringLiteral("Front desk"), QStringLiteral("{CH}"), {},
                               PickedConversation::Transfer));
    bool nextWaitedForThePick = false;
    ModalScript script(run.pages(), {
                                        [&](WizardPageDialog& window) {
                                            chooseAction(window, sendToCallHandler);
                                            // Read after the entry is chosen and before Select is
                                            // clicked, when Next must still be off.
                                            nextWaitedForThePick = !control<QPushButton>(window, "cmdNext").isEnabled();
                                            control<QPushButton>(window, "cmdSelect").click();
                                            control<QPushButton>(window, "cmdNext").click();
                                        },
                                        [](WizardPageDialog& window) {
                                            control<QPushButton>(window, "cmdNext").click();
                                        },
                                    });

    showWizardModally(run);

    EXPECT_EQ(script.stepsTaken(), 2);
    EXPECT_TRUE(nextWaitedForThePick);
    EXPECT_FALSE(run.cancelled);
    // The Transfer conversation is filed as PHTransfer, with the call handler's own id because no
    // call handler id was given.
    const classTVC filed = run.context.value(WizardKeys::SourceSystem_CallerInput);
    EXPECT_EQ(filed.nCustomAction, MarroTVC::actionSendCallerTo);
    EXPECT_EQ(filed.nObjectType, MarroTVC::objecttypeCallHandler);
    EXPECT_EQ(filed.strObjectId, QStringLiteral("{CH}"));
    EXPECT_EQ(filed.strName, QStringLiteral("Front desk"));
    EXPECT_EQ(filed.strConversation, QStringLiteral("PHTransfer"));
}

TEST_F(ActionDecisionWindowTest, AfterMessagePageOfAMovesDestinationWithAPickedSubscriber)
{
    DecisionPageRun wizard(MarroTVC::actionmove, DecisionTopic::AfterMessage);
    // Three nexts reach the destination side of the move, whose searches go to the destination
    // connection.
    wizard.next();
    wizard.next();
    wizard.next();
    const std::unique_ptr<WizardPageDialog> window = wizard.page->makeView();
    window->show();
    chooseAction(*window, sendToSubscriber);
    picker.answers.append(pickedObject(QStringLiteral("Ann Smith"), QStringLiteral("{SUB}"), QStringLiteral("{PCH}")));
    control<QPushButton>(*window, "cmdSelect").click();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Move Object Wizard"));
    EXPECT_EQ(control<QLabel>(*window, "lblTitle").text(),
              QStringLiteral("Select new After Message/Interview action.  (DSTSERVER)"));
    EXPECT_EQ(control<QLabel>(*window, "lblDescription").text(),
              QStringLiteral("Select a new After Message/Interview action for objects"));
    EXPECT_EQ(control<QLabel>(*window, "lblGuidance").text(), myLoadString(1191));
    EXPECT_EQ(control<QComboBox>(*window, "comboAction").currentText(), sendToSubscriber);
    const auto& objectText = control<QLineEdit>(*window, "txtActionObject");
    EXPECT_EQ(objectText.text(), QStringLiteral("Ann Smith"));
    EXPECT_TRUE(objectText.isVisible());
    // The field shows the pick but is disabled, so it changes only through Select.
    EXPECT_FALSE(objectText.isEnabled());
    EXPECT_EQ(control<QLabel>(*window, "lblConversation").text(), QStringLiteral("Send to greeting for"));
    // No caption loader has run here, so the button keeps "&Select ..." rather than the "Select"
    // seen after captions load.
    EXPECT_EQ(control<QPushButton>(*window, "cmdSelect").text(), QStringLiteral("&Select ..."));
    EXPECT_TRUE(control<QPushButton>(*window, "cmdNext").isEnabled());
    EXPECT_TRUE(picker.requests.last().server == wizard.run.destinationConnection);

    EXPECT_TRUE(saveScreenshot(*window, QStringLiteral("after-message-page")));
    window->hide();
}

TEST_F(ActionDecisionWindowTest, DirectoryHandlerPageOfADeleteWaitingForAPick)
{
    DecisionPageRun wizard(MarroTVC::actionDelete, DecisionTopic::DirectoryHandler);
    wizard.next();
    const std::unique_ptr<WizardPageDialog> window = wizard.page->makeView();
    window->show();
    EXPECT_EQ(control<QComboBox>(*window, "comboAction").currentText(), hangUp);
    // Hang up needs no object, so Select stays hidden until an entry that needs one is chosen.
    EXPECT_FALSE(control<QPushButton>(*window, "cmdSelect").isVisible());

    chooseAction(*window, sendToDirectoryHandler);

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Delete Object Wizard"));
    EXPECT_EQ(control<QLabel>(*window, "lblTitle").text(),
              QStringLiteral("Directory Handler exit action  (SRCSERVER)"));
    EXPECT_EQ(control<QLabel>(*window, "lblGuidance").text(), myLoadString(1068));
    // Seven entries: the routing entries, without the caller-input or greeting extras.
    EXPECT_EQ(control<QComboBox>(*window, "comboAction").count(), 7);
    EXPECT_TRUE(control<QPushButton>(*window, "cmdSelect").isVisible());
    EXPECT_TRUE(control<QPushButton>(*window, "cmdSelect").isEnabled());
    EXPECT_TRUE(control<QLineEdit>(*window, "txtActionObject").text().isEmpty());
    // Next waits for a directory handler to be picked, while Back stays available.
    EXPECT_FALSE(control<QPushButton>(*window, "cmdNext").isEnabled());
    EXPECT_TRUE(control<QPushButton>(*window, "cmdBack").isEnabled());

    EXPECT_TRUE(saveScreenshot(*window, QStringLiteral("directory-handler-page")));
    window->hide();
}

} // namespace
} // namespace talvo::objectcontrol::test

#include "ActionDecisionWindowTest.moc"
