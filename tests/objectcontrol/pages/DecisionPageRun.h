#pragma once

#include "objectcontrol/pages/ActionDecisionWindow.h"
#include "tests/objectcontrol/pages/ScriptedPicker.h"
#include "tests/objectcontrol/wizard/TestPages.h"

#include <QList>

#include <string>

namespace talvo::objectcontrol::test {

// "action type conversation | name | id", so that a failure shows the whole decision.
inline std::string decisionText(const classTVC& decision)
{
    return QStringLiteral("%1 %2 %3 | %4 | %5")
        .arg(decision.nCustomAction)
        .arg(decision.nObjectType)
        .arg(decision.strConversation, decision.strName, decision.strObjectId)
        .toStdString();
}

// What the picker gives back for a subscriber or a call handler, with the conversation
// it offers for them.
inline PickedObject pickedObject(const QString& name, const QString& objectId, const QString& callHandlerId = {},
                                 PickedConversation conversation = PickedConversation::Greeting)
{
    return {objectId, name, callHandlerId, conversation};
}

inline const QString sourceServer = QStringLiteral("SRCSERVER");
inline const QString destinationServer = QStringLiteral("DSTSERVER");
// The object the run moves or deletes.
inline const QString runObject = QStringLiteral("{RUNOBJECT}");

// A started run whose list holds the decision page on both sides of the boundary, as
// the move wizard has it: frmWelcome, the page, frmTransition (the boundary), the page
// again, frmFinished. The run starts on frmWelcome.
class DecisionPageRun {
public:
    DecisionPageRun(MarroTVC::enumWizardActions action, DecisionTopic topic)
        : run(action, false), page(makeActionDecisionPage(run, topic))
    {
        run.context.set(WizardKeys::SourceSystem, sourceServer);
        run.context.set(WizardKeys::ObjectId, runObject);
        if (run.isMove())
            run.context.set(WizardKeys::DestinationSystem, destinationServer);
        addTwoSidedStates(run.pages(), welcome, page, transition, finished);
        run.pages().start();
    }

    void next() { run.pages().currentPage().next(); }
    void back() { run.pages().currentPage().back(); }
    void cancel() { run.pages().currentPage().cancel(); }
    int state() const { return run.pages().currentState(); }
    bool nextEnabled() const { return page->buttons().next; }

    // The index of the page's entry with that text; -1 when it has none.
    int entryIndex(const QString& text) const { return static_cast<int>(page->actionTexts().indexOf(text)); }
    void choose(const QString& text) { page->chooseEntry(entryIndex(text)); }

    WizardRun run;
    std::shared_ptr<ActionDecisionPage> page;
    std::shared_ptr<RecordingPage> welcome = std::make_shared<RecordingPage>(run, QStringLiteral("frmWelcome"));
    std::shared_ptr<RecordingPage> transition = std::make_shared<RecordingPage>(run, QStringLiteral("frmTransition"));
    std::shared_ptr<RecordingPage> finished = std::make_shared<RecordingPage>(run, QStringLiteral("frmFinished"));
};

// The entry texts.
inline const QString ignoreKey = QStringLiteral("Ignore Key");
inline const QString skipGreeting = QStringLiteral("Skip Greeting");
inline const QString takeMessage = QStringLiteral("Take Message");
inline const QString sendToCallHandler = QStringLiteral("Send call to: Call Handler");
inline const QString sendToDirectoryHandler = QStringLiteral("Send call to: Directory Handler");
inline const QString greetingsAdministrator = QStringLiteral("Greetings Administrator");
inline const QString hangUp = QStringLiteral("Hang up");
inline const QString sendToInterviewHandler = QStringLiteral("Send call to: Interview Handler");
inline const QString signIn = QStringLiteral("Sign In");
inline const QString sendToSubscriber = QStringLiteral("Send call to: Subscriber");

} // namespace talvo::objectcontrol::test
