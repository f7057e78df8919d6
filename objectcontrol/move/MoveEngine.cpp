#include "objectcontrol/move/MoveEngine.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/move/MoveReport.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/move/MoveTakeBack.h"
#include "objectcontrol/move/RecordedFileCopy.h"
#include "objectcontrol/move/SettingsCopy.h"
#include "objectcontrol/move/SourceSubscriber.h"
#include "objectcontrol/move/SubscriberCreation.h"
#include "objectcontrol/wizard/Sentences.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"

#include <optional>

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

// Progress steps of one subscriber: ten settings, four recording groups, the removal from
// the source and the last line.
constexpr int stepsPerSubscriber = 16;

constexpr int toWord = 1005;
constexpr int subscriberWord = 1141;
constexpr int creatingOn = 1200;
constexpr int deletingFrom = 1201;
constexpr int movedFrom = 1202;
constexpr int notMovedStaysOnSource = 1300;
constexpr int notMovedGoneFromSource = 1307;
constexpr int notMoved = 1308;
constexpr int notCreatedOn = 1301;
constexpr int stepsIncomplete = 1302;
constexpr int keptBySource = 1303;
constexpr int sourceUnknown = 1305;
constexpr int leftSourceDuringMove = 1309;
constexpr int changedSinceWizardOpened = 1322;
constexpr int sourceNotReadBefore = 1323;
constexpr int globalRowNotWritten = 1325;
constexpr int changedDuringMove = 1326;
constexpr int goneBeforeMove = 1327;
constexpr int notMovedStaysWithChange = 1332;
constexpr int changedWithinRemoval = 1333;
constexpr int sameUserOnDestination = 1334;
constexpr int syncIncomplete = 1306;

// Calls the function with each key that the move of one object fills in.
template <typename Function> void forEachObjectKey(Function&& function)
{
    function(K::moved_ObjectId);
    function(K::moved_PCHObjectId);
    function(K::DirectorySyncTicket_CopySubscriberEntries);
    function(K::NotCopied);
    function(K::DirectorySyncTicket_Delete);
    function(K::Changed_Items);
    function(K::MoveFailure);
    function(K::DirectorySyncProblem);
}

// What one object of a run leaves behind from the object before.
void forgetPreviousObject(WizardContext& context)
{
    forEachObjectKey([&](const auto& key) { context.remove(key); });
}

// What the run made of one object, kept in its record.
void keepInRecord(const WizardRun& run, WizardContext& record)
{
    const WizardContext& context = run.context;
    forEachObjectKey([&](const auto& key) {
        if (context.holds(key))
            record.set(key, context.value(key));
    });
    record.set(K::xmldocReport, run.reportDocument);
}

// The move of the context's subscriber.
class SubscriberMove {
public:
    SubscriberMove(WizardRun& run, int index, ProgressReporter& progress, const SourceRemoval& removeFromSource)
        : m_run(run), m_index(index), m_context(run.context), m_progress(progress), m_removeFromSource(removeFromSource)
    {
    }

    // True when the subscriber stands on the destination and no longer on the source.
    bool move(int maximumProgress)
    {
        const QString source = m_context.value(K::SourceSystem);
        const QString destination = m_context.value(K::DestinationSystem);
        m_progress.updateStatus(myLoadString(creatingOn) + destination, false, maximumProgress);
        // Moved with what the wizard read, a change made on the source since would be lost.
        const SourceSubscriberState beforeMove = readSourceSubscriber(m_run);
        switch (beforeMove) {
        case SourceSubscriberState::AsRead:
            break;
        case SourceSubscriberState::Changed:
            return fail({myLoadString(changedSinceWizardOpened).arg(destination)}, beforeMove);
        case SourceSubscriberState::Gone:
            return fail({myLoadString(goneBeforeMove).arg(source, destination)}, beforeMove);
        case SourceSubscriberState::Unreadable:
            return fail({myLoadString(sourceNotReadBefore).arg(source, destination)}, beforeMove);
        }
        const CreatedSubscriber created = createSubscriber(m_run);
        if (!created.replaced)
            return failCreation(created.failure);
        const ReplacedGlobalRows& replaced = *created.replaced;

        // Whichever way the move ends, the recordings it replaced on the destination go
        // with this, unless it is taken back.
        RecordedFileCopy recordings(m_run);
        // The recordings go to the rows that the settings copy made.
        QStringList incomplete = copySubscriberData(m_run, m_progress);
        incomplete += recordings.copyAllStreams(m_progress);
        if (!incomplete.isEmpty())
            return takeBack(replaced, recordings,
                            myLoadString(stepsIncomplete) + incomplete.join(QStringLiteral("; ")));

        m_progress.updateStatus(myLoadString(deletingFrom) + source, true);
        bool changed = false;
        const std::optional<QString> removalFailure =
            removeFromSource({[&] { compareWithinRemoval(changed); }, [&] { writeSourceGlobalRow(); }});
        // The source committed the removal: from here on the subscriber is moved,
        // whatever follows.
        const bool removalCommitted = removalFailure && removalFailure->isEmpty();
        const bool removalRefused = removalFailure && !removalFailure->isEmpty();
        // Read back rather than taken from the removal's answer: a subscriber is taken
        // back off the destination only while the source surely still holds it, or
        // surely lost it to someone else.
        const SourceSubscriberState afterRemoval = readSourceSubscriber(m_run);
        switch (afterRemoval) {
        case SourceSubscriberState::AsRead:
        case SourceSubscriberState::Changed:
            if (changed)
                return takeBack(replaced, recordings, myLoadString(changedDuringMove).arg(source),
                                notMovedStaysWithChange);
            return takeBack(replaced, recordings,
                            myLoadString(keptBySource) + source
                                + (removalRefused ? QStringLiteral(": ") + *removalFailure : QString()));
        case SourceSubscriberState::Gone:
            // The removal found nothing to remove: the subscriber went elsewhere, not here.
            if (removalRefused)
                return takeBack(replaced, recordings, myLoadString(leftSourceDuringMove).arg(source));
            break;
        case SourceSubscriberState::Unreadable:
            if (!removalCommitted)
                return fail({myLoadString(sourceUnknown).arg(source, destination)}, afterRemoval);
            break;
        }

        waitForDirectorySync(destination);
        m_progress.updateStatus(myLoadString(subscriberWord) + QLatin1Char(' ') + m_context.value(K::Alias)
                                    + myLoadString(movedFrom) + source + myLoadString(toWord) + destination,
                                true);
        return true;
    }

private:
    // Why the source did not remove the subscriber, empty when it committed the removal;
    // none when the removal itself failed, so that it cannot be told.
    std::optional<QString> removeFromSource(const RemovalHooks& hooks)
    {
        Routine routine(moveTag("deleteObject"), ErrorForm::Unbounded, Tracing::Untraced);
        std::optional<QString> failure;
        routine.run([&] { routine.step([&] { failure = m_removeFromSource(m_run, m_progress, hooks); }); });
        return failure;
    }

    // Inside the source's removal, before anything is handed over: an edit made since the
    // wizard read the subscriber, during the copy too, is raised, so that the source keeps
    // it rather than remove it with the subscriber. The removal logs it as its reason, so
    // it says no more than that: the move is taken back only afterwards.
    void compareWithinRemoval(bool& changed)
    {
        changed = readSourceSubscriberHeld(m_run) == SourceSubscriberState::Changed;
        if (changed)
            raiseFailure(unspecifiedFailureNumber,
                         myLoadString(changedWithinRemoval).arg(m_context.value(K::SourceSystem)));
    }

    // Inside the source's removal: a refusal is raised, so that the source keeps the
    // subscriber rather than lose track of it.
    void writeSourceGlobalRow()
    {
        FailureRecorder refusal;
        if (!recreateGlobalSubscriber(m_run))
            raiseFailure(unspecifiedFailureNumber,
                         myLoadString(globalRowNotWritten) + refusal.failures().value(0));
    }

    void waitForDirectorySync(const QString& destination)
    {
        const DirSyncOutcome outcome =
            waitforDirSync(m_context.value(K::DirectorySyncTicket_CopySubscriberEntries), m_run.destinationConnection);
        const QString problem = syncProblem(outcome);
        if (!problem.isEmpty())
            warn(K::DirectorySyncProblem, myLoadString(syncIncomplete).arg(destination) + problem);
    }

    // Something around a moved subscriber that did not end well: for its report and the
    // finished page.
    void warn(const ContextKey<QString>& key, const QString& told)
    {
        const QString warning = sentence(told);
        m_context.set(key, warning);
        oLog().log(m_context.value(K::Alias) + QStringLiteral(": ") + warning, LogLevel::Warning,
                   moveTag("moveObject"));
        m_run.noteWarning(m_index, warning);
    }

    bool takeBack(const ReplacedGlobalRows& replaced, RecordedFileCopy& recordings, const QString& reason,
                  int headingWhileHeld = notMovedStaysOnSource)
    {
        const TakenBack taken = takeMoveBack(m_run, replaced, recordings);
        return fail(QStringList{reason} + taken.told, taken.source, headingWhileHeld);
    }

    // The destination refused the subscriber. A subscriber of the same directory user
    // standing there may be another administrator's move of this one, which may still
    // take it off the source: that the source holds it now does not tell that it stays.
    bool failCreation(const QString& why)
    {
        const QString destination = m_context.value(K::DestinationSystem);
        QStringList told{myLoadString(notCreatedOn) + destination
                         + (why.isEmpty() ? QString() : QStringLiteral(": ") + why)};
        if (!destinationHoldsDirectoryUser(m_run))
            return fail(told);
        told.append(myLoadString(sameUserOnDestination).arg(destination));
        return fail(told, readSourceSubscriber(m_run), notMoved);
    }

    bool fail(const QStringList& told) { return fail(told, readSourceSubscriber(m_run)); }

    // The failure says what became of the subscriber on the source as the source shows
    // it now, with the heading given for a source that holds it, and then why.
    bool fail(const QStringList& told, SourceSubscriberState sourceNow, int headingWhileHeld = notMovedStaysOnSource)
    {
        int heading = notMoved;
        if (sourceHoldsSubscriber(sourceNow))
            heading = headingWhileHeld;
        else if (sourceNow == SourceSubscriberState::Gone)
            heading = notMovedGoneFromSource;
        const QString failure = myLoadString(heading) + sentences(told);
        m_context.set(K::MoveFailure, failure);
        oLog().log(m_context.value(K::Alias) + QStringLiteral(": ") + failure, LogLevel::Error, moveTag("moveObject"));
        m_run.noteFailure(m_index, failure);
        return false;
    }

    WizardRun& m_run;
    int m_index;
    WizardContext& m_context;
    ProgressReporter& m_progress;
    const SourceRemoval& m_removeFromSource;
};

// The end of one object: its end time, the context in the log and its report.
void finishObject(WizardRun& run, const QString& tag)
{
    run.context.set(K::ActionEndTime, platform::Clock::instance().now());
    oLog().dumpDictionary(run.context.items(), tag);
    run.reportDocument = generateMoveObjectReportData(run);
    oLog().log(run.reportDocument->xml(), LogLevel::VerInfo, tag);
}

bool isSubscriber(const WizardContext& context)
{
    return context.value(K::ObjectIdType) == MarroTVC::objecttypeSubscriber;
}

} // namespace

MoveEngine::MoveEngine(SourceRemoval removeFromSource) : m_removeFromSource(std::move(removeFromSource))
{
}

EngineResult MoveEngine::processObject(WizardRun& run, ProgressReporter& progress)
{
    const QString tag = moveTag("moveObject");
    Routine routine(tag, ErrorForm::Bounded);
    EngineResult result = EngineResult::stoppedBy({});
    routine.run([&] {
        forgetPreviousObject(run.context);
        if (isSubscriber(run.context))
            routine.step([&] { SubscriberMove(run, 0, progress, m_removeFromSource).move(stepsPerSubscriber); });
        routine.step([&] { finishObject(run, tag); });
        result = {};
    });
    return result;
}

EngineResult MoveEngine::processObjects(WizardRun& run, ProgressReporter& progress)
{
    const QString tag = moveTag("moveObjectsMultiple");
    Routine routine(tag, ErrorForm::Bounded);
    EngineResult result = EngineResult::stoppedBy({});
    routine.run([&] {
        const qsizetype count = run.objectRecords.size();
        const int maximumProgress = stepsPerSubscriber * static_cast<int>(count);
        for (qsizetype i = run.processedObjects; i < count; ++i) {
            if (run.cancelled)
                break;
            WizardContext& record = run.objectRecords[i];
            forgetPreviousObject(run.context);
            run.context.takeItemsOf(record);
            run.context.set(K::ActionStartTime, platform::Clock::instance().now());
            if (isSubscriber(run.context))
                routine.step([&] {
                    SubscriberMove(run, static_cast<int>(i), progress, m_removeFromSource).move(maximumProgress);
                });
            routine.step([&] { finishObject(run, tag); });
            keepInRecord(run, record);
            run.processedObjects = static_cast<qint16>(i + 1);
            platform::EventPump::pump();
        }
        result = {};
    });
    return result;
}

} // namespace talvo::objectcontrol
