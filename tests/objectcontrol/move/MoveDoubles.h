#pragma once

#include "objectcontrol/move/MoveEngine.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/move/MoveWizardStart.h"
#include "objectcontrol/wizard/FinishedPage.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "objectcontrol/wizard/WizardStarts.h"
#include "platform/Failure.h"
#include "platform/database/Guid.h"
#include "server/demo/DemoIds.h"
#include "tests/objectcontrol/wizard/TestWizards.h"

namespace talvo::objectcontrol::test {

using namespace MarroTVC;
using K = WizardKeys;

// The progress page's status line and bar, as the engine drove them.
class ProgressRecorder : public ProgressReporter {
public:
    void updateStatus(const QString& strStatus, bool fIncrementProgress, std::optional<int> vMaxProgress) override
    {
        lines.append(strStatus);
        if (vMaxProgress)
            maximum = *vMaxProgress;
        if (fIncrementProgress && maximum >= value + 1)
            ++value;
        if (onStatus)
            onStatus(strStatus);
    }

    QStringList lines;
    int maximum = 0;
    int value = 0;
    // Runs after each status line, as whatever happens while the step it announces runs.
    std::function<void(const QString& line)> onStatus;
};

// Stands in for the delete engine's source half of a move: removes the subscriber from
// the source with the server's procedure, in one transaction with the move's hooks (a
// failure of one keeps the subscriber), or keeps it, as the test says. beforeRemoval
// runs first, when set.
class SourceRemovalDouble {
public:
    enum class Behaviour { Removes, Refuses, RemovesButComplains };
    Behaviour behaviour = Behaviour::Removes;
    std::function<void(WizardRun&)> beforeRemoval;
    // Runs once the removal has answered, as whatever happens to the source next.
    std::function<void(WizardRun&)> afterRemoval;
    int calls = 0;

    SourceRemoval function()
    {
        return [this](WizardRun& run, ProgressReporter&, const RemovalHooks& hooks) {
            const QString answer = remove(run, hooks);
            if (afterRemoval)
                afterRemoval(run);
            return answer;
        };
    }

private:
    QString remove(WizardRun& run, const RemovalHooks& hooks)
    {
        ++calls;
        if (beforeRemoval)
            beforeRemoval(run);
        if (behaviour == Behaviour::Refuses)
            return QStringLiteral("the source refused");
        run.sourceConnection.beginTrans();
        try {
            hooks.beforeSteps();
            db::Command command = procedureCommand(run.sourceConnection, QStringLiteral("sp_DeleteSubscriber"));
            command.parameters().item(QStringLiteral("@SubscriberObjectId")).setValue(run.context.value(K::ObjectId));
            command.execute();
            hooks.afterRemoval();
        } catch (const Failure& failure) {
            run.sourceConnection.rollbackTrans();
            return failure.description();
        }
        run.sourceConnection.commitTrans();
        run.context.set(K::Changed_Items, ChangedItems());
        run.context.set(K::DirectorySyncTicket_Delete, db::newGuidText());
        return behaviour == Behaviour::Removes ? QString() : QStringLiteral("the report could not be made");
    }
};

// The administrator's decisions of a move from TALVO1 to TALVO2 of the demo network, as
// the decision pages file them.
inline void decideMoveToTalvo2(WizardContext& context)
{
    using server::demo::ObjectKind;
    const auto on = [](const char* server, ObjectKind kind, const char* alias) {
        return server::demo::objectId(QLatin1String(server), kind, QLatin1String(alias));
    };
    context.set(
        K::SourceSystem_Owner,
        decisionOf(actionNoAction, QStringLiteral("Bob Jones"), 1, on("TALVO1", ObjectKind::Subscriber, "bjones")));
    context.set(K::SourceSystem_AfterMessage, decisionOf(actionTakeMessage));
    context.set(K::DestinationSystem_CallerInput,
                decisionOf(actionSendCallerTo, QStringLiteral("Help Desk"), objecttypeCallHandler,
                           on("TALVO2", ObjectKind::CallHandler, "helpdeskch"), QStringLiteral("PHTransfer")));
    context.set(K::DestinationSystem_AfterMessage, decisionOf(actionTakeMessage));
    context.set(K::DestinationSystem_AfterGreeting,
                decisionOf(actionSendCallerTo, QStringLiteral("Feedback"), objecttypeInterviewHandler,
                           on("TALVO2", ObjectKind::InterviewHandler, "feedbackih"), QStringLiteral("CHInterview")));
    context.set(K::DestinationSystem_SubscriberExit, decisionOf(actionHangup));
    context.set(K::DestinationSystem_COS,
                decisionOf(actionUseExistingCOS, QStringLiteral("Default Administrator"), objecttypeCOS,
                           on("TALVO2", ObjectKind::ClassOfService, "defaultadministrator")));
    context.set(K::DestinationSystem_Schedule,
                decisionOf(actionUseExistingSchedule, QStringLiteral("Weekdays"), objecttypeSchedule,
                           on("TALVO2", ObjectKind::Schedule, "Weekdays")));
}

// The move wizard as the control starts it, while the object lives: the real start
// routines and engine, this frame's pages with doubles for the decision pages, shown
// without windows. The administrator goes to the progress page, where the decisions are
// filed, starts the move and presses Finish on the finished page.
class ScriptedMoveWizard {
public:
    explicit ScriptedMoveWizard(SourceRemoval removeFromSource)
        : m_presenter([this](WizardRun& move) { administer(move); })
    {
        parts.setupStates = [](WizardRun& move, std::shared_ptr<WizardEngine> engine) {
            buildMoveWizard(move, std::move(engine));
        };
        parts.removeFromSource = std::move(removeFromSource);
        WizardStarts starts;
        starts.startMoveObjectWizard = [this](WizardRun& move, const QString& server, const QString& id,
                                              enumObjectType type, const QString& directory) {
            startMoveObjectWizard(move, server, id, type, directory, parts);
        };
        starts.startMoveObjectWizardMultiple = [this](WizardRun& move, const QString& server, const QStringList& ids,
                                                      const QList<qint32>& types,
                                                      const std::optional<QStringList>& directories) {
            startMoveObjectWizardMultiple(move, server, ids, types, directories, parts);
        };
        setWizardStarts(starts);
    }
    ~ScriptedMoveWizard() { setWizardStarts(std::nullopt); }
    ScriptedMoveWizard(const ScriptedMoveWizard&) = delete;
    ScriptedMoveWizard& operator=(const ScriptedMoveWizard&) = delete;

    MoveWizardParts parts;
    // What the finished page summed up; empty until a move reached it.
    QString finishedSummary;
    // Runs while the wizard stands at its progress page, before the move starts.
    std::function<void()> beforeMove;

private:
    void administer(WizardRun& move)
    {
        nextUntil(move, move.pages().stateCount() - 2);
        decideMoveToTalvo2(move.context);
        if (beforeMove)
            beforeMove();
        move.pages().currentPage().next();
        if (auto* finished = qobject_cast<FinishedPage*>(&move.pages().currentPage()))
            finishedSummary = finished->summary();
        move.pages().currentPage().next();
    }

    HeadlessPresenter m_presenter;
};

} // namespace talvo::objectcontrol::test
