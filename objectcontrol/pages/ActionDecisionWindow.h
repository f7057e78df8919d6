#pragma once

#include "objectcontrol/pages/ActionDecisionPage.h"
#include "objectcontrol/wizard/WizardPageDialog.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace talvo::objectcontrol {

class HeaderBand;

// The window of an action decision page: below the header band the guidance, the
// action list comboAction with the conversation label lblConversation beside it, and
// the picked object's name txtActionObject (never editable) with the Select button.
// One class per form names the window and its caption loader; the configuration of
// its page decides everything else.
class ActionDecisionWindow : public WizardPageDialog {
    Q_OBJECT
public:
    using Logic = ActionDecisionPage;

protected:
    explicit ActionDecisionWindow(ActionDecisionPage& page);

    // The caption loader's work: the frame's buttons and Select.
    void setCaptions();
    void showPage() override;

private:
    void orderTabs(ActionListTab actionListTab);

    ActionDecisionPage& m_decision;
    HeaderBand* m_header;
    QLabel* lblGuidance;
    QComboBox* comboAction;
    QLabel* lblConversation;
    QLineEdit* txtActionObject;
    QPushButton* cmdSelect;
};

class frmCallerInput : public ActionDecisionWindow {
    Q_OBJECT
public:
    explicit frmCallerInput(ActionDecisionPage& page) : ActionDecisionWindow(page) { completeLoad(); }
    Q_INVOKABLE void frmCallerInput_Auto_Init() { setCaptions(); }
};

class frmAfterMessage : public ActionDecisionWindow {
    Q_OBJECT
public:
    explicit frmAfterMessage(ActionDecisionPage& page) : ActionDecisionWindow(page) { completeLoad(); }
    Q_INVOKABLE void frmAfterMessage_Auto_Init() { setCaptions(); }
};

class frmGreetings : public ActionDecisionWindow {
    Q_OBJECT
public:
    explicit frmGreetings(ActionDecisionPage& page) : ActionDecisionWindow(page) { completeLoad(); }
    Q_INVOKABLE void frmGreetings_Auto_Init() { setCaptions(); }
};

class frmSubscriber : public ActionDecisionWindow {
    Q_OBJECT
public:
    explicit frmSubscriber(ActionDecisionPage& page) : ActionDecisionWindow(page) { completeLoad(); }
    Q_INVOKABLE void frmSubscriber_Auto_Init() { setCaptions(); }
};

class frmDirectoryHandler : public ActionDecisionWindow {
    Q_OBJECT
public:
    explicit frmDirectoryHandler(ActionDecisionPage& page) : ActionDecisionWindow(page) { completeLoad(); }
    Q_INVOKABLE void frmDirectoryHandler_Auto_Init() { setCaptions(); }
};

// The page that decides the topic (caller input, after message, after greeting,
// subscriber exit or directory handler), with its window. Another topic is raised.
std::shared_ptr<ActionDecisionPage> makeActionDecisionPage(WizardRun& run, DecisionTopic topic);

} // namespace talvo::objectcontrol
