#pragma once

#include "objectcontrol/pages/ActionDecisionWindow.h"
#include "objectcontrol/pages/ObjectPicker.h"
#include "tests/objectcontrol/wizard/TestPages.h"

#include <QList>

namespace talvo::objectcontrol::test {

// Stands in for the control's object picker while it lives: answers each pick with the
// next answer given (nothing when none is left) and records what was asked.
class PickerDouble : public ObjectPicker {
public:
    struct Request {
        MarroTVC::enumObjectType searchType;
        db::Connection server;
        const WizardRun* run;
    };

    PickerDouble() { setObjectPicker(this); }
    ~PickerDouble() override { setObjectPicker(nullptr); }
    PickerDouble(const PickerDouble&) = delete;
    PickerDouble& operator=(const PickerDouble&) = delete;

    void answer(std::optional<PickedObject> picked) { m_answers.append(std::move(picked)); }

    std::optional<PickedObject> pick(MarroTVC::enumObjectType searchType, db::Connection server,
                                     const WizardRun& run) override
    {
        requests.append({searchType, std::move(server), &run});
        return m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
    }

    QList<Request> requests;

private:
    QList<std::optional<PickedObject>> m_answers;
};

inline PickedObject pickedObject(const QString& name, const QString& objectId, const QString& callHandlerId = {},
                                 PickedObject::Conversation conversation = PickedObject::Conversation::SendToGreeting)
{
    return {objectId, callHandlerId, name, conversation};
}

inline const QString sourceServer = QStringLiteral("SRCSERVER");
inline const QString destinationServer = QStringLiteral("DSTSERVER");

// A started run whose list holds the decision page on both sides of the boundary, as
// the move wizard has it: frmWelcome, the page, frmTransition (the boundary), the page
// again, frmFinished. The run starts on frmWelcome.
class DecisionPageRun {
public:
    DecisionPageRun(MarroTVC::enumWizardActions action, DecisionTopic topic)
        : run(action, false), page(makeActionDecisionPage(run, topic))
    {
        run.context.set(WizardKeys::SourceSystem, sourceServer);
        if (run.isMove())
            run.context.set(WizardKeys::DestinationSystem, destinationServer);
        PageList& pages = run.pages();
        pages.addState(welcome, WizardSide::Source);
        pages.addState(page, WizardSide::Source);
        pages.addState(transition, WizardSide::Source, StateMark::Boundary);
        pages.addState(page, WizardSide::Destination);
        pages.addState(finished, WizardSide::Destination);
        pages.start();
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
