/*
 * Deletes wizard objects from their source server. deleteObject clears the previous object's
 * results from the run context, has an ObjectDeletion run the removal steps in one transaction,
 * records any failure or directory warning in the context, and builds the report.
 * deleteObjectsMultiple takes each object record's items into the shared run context in turn,
 * calls deleteObject with directory sync on, notes the outcome and reports progress. It stops when
 * the records run out, the run is cancelled, or its routine stops on failures. DeleteEngine's two
 * methods lead to these functions.
 */
#include "objectcontrol/delete/DeleteEngine.h"

#include "common/database/DatabaseDumps.h"
#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "objectcontrol/delete/ObjectRemoval.h"
#include "objectcontrol/delete/ReferenceCleanup.h"
#include "objectcontrol/delete/RoleHandOver.h"
#include "objectcontrol/delete/RoutingRuleCheck.h"
#include "objectcontrol/wizard/ChangedObjectAnalysis.h"
#include "objectcontrol/wizard/ReportDocument.h"
#include "objectcontrol/wizard/RoutingRuleWarning.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "platform/EventPump.h"
#include "platform/xml/XmlDocument.h"

namespace talvo::objectcontrol {
namespace {

using namespace MarroTVC;
using K = WizardKeys;

const QString deleteObjectTag = QStringLiteral("[mdlDeleteObject]deleteObject");
const QString deleteObjectsMultipleTag = QStringLiteral("[mdlDeleteObject]deleteObjectsMultiple");

constexpr int subscriberWord = 1141;
constexpr int deletingSubscriberFrom = 1255;
constexpr int transactionFailed = 1291;
constexpr int notDeletedFrom = 1292;
constexpr int typeNotDeletable = 1290;
constexpr int runStoppedOnFailures = 1293;

// The server's work of one delete. Its steps run in one transaction on the source
// connection, each only when the one before it succeeded; the changes they report
// are gathered, and the routing-rule warning shown, once the transaction is committed,
// so that nothing is reported that did not happen and no dialog waits while the
// server holds the object's rows.
class ObjectDeletion {
public:
    ObjectDeletion(WizardRun& run, bool directorySync, const RemovalHooks& hooks, Routine& routine)
        : m_run(run), m_context(run.context), m_conn(run.sourceConnection), m_directorySync(directorySync),
          m_hooks(hooks), m_routine(routine)
    {
    }

    DeleteOutcome perform()
    {
        const QString heading = myLoadString(transactionFailed);
        // A begin that fails is returned at once, with no rollback because nothing was opened.
        const StepResult begun = runStep(m_routine, heading, [this](StepResult&) { m_conn.beginTrans(); });
        if (!begun.succeeded())
            return DeleteOutcome::failed(begun.failure);

        QString failure = runStepsInOrder();
        // The commit is tried only when every step succeeded.
        if (failure.isEmpty()) {
            const StepResult committed = runStep(m_routine, heading, [this](StepResult&) { m_conn.commitTrans(); });
            failure = committed.failure;
        }
        if (!failure.isEmpty()) {
            // Rolls back after a failing step and after a failing commit alike.
            m_routine.step([this] { m_conn.rollbackTrans(); });
            return DeleteOutcome::failed(failure);
        }

        // Changes are gathered only from a committed delete, so nothing is reported that was
        // rolled back.
        gatherChanges();
        warnOfRoutingRules();
        // Committed, the object is gone whatever the directory answers.
        if (removalHasTicket(m_context, m_directorySync))
            return DeleteOutcome::done(waitForDirectory(m_context, m_conn));
        return DeleteOutcome::done();
    }

private:
    // Why a step failed; empty when every step did its work.
    QString runStepsInOrder()
    {
        // A missing beforeSteps hook is skipped and counts as success.
        if (m_hooks.beforeSteps && !succeeded(runHook(m_hooks.beforeSteps)))
            return m_failure;
        // Only subscribers have their ownerships and recipients handed over before the clean-up.
        if (m_context.value(K::ObjectIdType) == objecttypeSubscriber) {
            if (!succeeded(changeOwner(m_context, m_conn)) || !succeeded(changeRecipient(m_context, m_conn)))
                return m_failure;
        }
        if (!succeeded(changePreDeleteObject(m_context, m_conn)))
            return m_failure;
        // Read before the object is removed; warnOfRoutingRules shows the result only after the
        // commit.
        m_routingRules = routingRulesTo(m_context, m_conn);
        // With the object removed and no afterRemoval hook, m_failure holds that step's empty
        // failure text, so the delete succeeds. A failed removal returns its failure without
        // running the hook.
        if (!succeeded(deleteActualObject(m_context, m_conn, m_directorySync)) || !m_hooks.afterRemoval)
            return m_failure;
        // The hook's result only sets m_failure, which is returned either way.
        succeeded(runHook(m_hooks.afterRemoval));
        return m_failure;
    }

    // A caller's hook fails the delete as any other step does.
    StepResult runHook(const std::function<void()>& hook)
    {
        return runStep(m_routine, {}, [&hook](StepResult&) { hook(); });
    }

    bool succeeded(const StepResult& step)
    {
        // Every step's result is kept, failed or not, for gatherChanges; m_failure always holds
        // the failure text of the latest step.
        m_steps.append(step);
        m_failure = step.failure;
        return step.succeeded();
    }

    // Owner, recipient and clean-up in that order, so that a change that two of them
    // report keeps the earlier one's record.
    void gatherChanges()
    {
        for (StepResult& step : m_steps) {
            if (step.changes.state() != db::ObjectState::Open)
                continue;
            // The dump and the analysis each run as separate steps of the routine.
            m_routine.step([&] {
                RecordsetDump dump(step.changes);
                oLog().dumpRecordsets(&dump, deleteObjectTag);
            });
            m_routine.step([&] { analyzeChangedObjects(m_run, step.changes); });
        }
    }

    void warnOfRoutingRules()
    {
        if (m_routingRules.isEmpty())
            return;
        m_routine.step([this] { showRoutingRuleWarning({m_context.value(K::SourceSystem), m_routingRules}); });
    }

    WizardRun& m_run;
    WizardContext& m_context;
    db::Connection& m_conn;
    bool m_directorySync;
    const RemovalHooks& m_hooks;
    Routine& m_routine;
    QList<StepResult> m_steps;
    QString m_failure;
    QStringList m_routingRules;
};

// "Subscriber asmith deleted from TALVO1", or the same that could not be deleted.
QString objectDoneText(const WizardContext& context, bool deleted)
{
    const qint32 type = context.value(K::ObjectIdType);
    const QString label = type == objecttypeSubscriber ? myLoadString(subscriberWord) : objectTypeName(type);
    const QString outcome = deleted ? QStringLiteral(" deleted from ") : myLoadString(notDeletedFrom);
    return label + QLatin1Char(' ') + context.value(K::Alias) + outcome + context.value(K::SourceSystem);
}

// The delete of the run's object of that index, among the run's failures or warnings.
void noteOutcome(WizardRun& run, int index, const DeleteOutcome& outcome)
{
    // A warning is noted only for an object that was deleted; a failed delete notes only its
    // failure.
    if (!outcome.deleted)
        run.noteFailure(index, outcome.failure);
    else if (!outcome.warning.isEmpty())
        run.noteWarning(index, outcome.warning);
}

} // namespace

DeleteOutcome deleteObject(WizardRun& run, bool directorySync, std::shared_ptr<xml::XmlDocument>& report,
                           const RemovalHooks& hooks)
{
    // Without an error limit: leaving half-way could leave the transaction open.
    Routine routine(deleteObjectTag, ErrorForm::Unbounded);
    WizardContext& context = run.context;
    const qint32 type = context.value(K::ObjectIdType);
    // Starts as the unremovable-type failure, so that type check returns it unchanged; otherwise
    // perform's outcome replaces it.
    DeleteOutcome outcome = DeleteOutcome::failed(myLoadString(typeNotDeletable) + QString::number(type));
    routine.run([&] {
        if (!isRemovableType(type)) {
            routine.log().log(outcome.failure, LogLevel::Error, deleteObjectTag);
            return;
        }
        // Cleared for each object, so a context reused for several objects does not carry the
        // previous object's changes, failure or warning.
        context.set(K::Changed_Items, ChangedItems());
        context.remove(K::DeleteFailure);
        context.remove(K::DirectorySyncProblem);

        ObjectDeletion deletion(run, directorySync, hooks, routine);
        outcome = deletion.perform();
        if (!outcome.deleted) {
            routine.log().log(QStringLiteral("The object was not deleted: ") + outcome.failure, LogLevel::Error,
                              deleteObjectTag);
            context.set(K::DeleteFailure, outcome.failure);
        }
        if (!outcome.warning.isEmpty()) {
            routine.log().log(outcome.warning, LogLevel::Warning, deleteObjectTag);
            context.set(K::DirectorySyncProblem, outcome.warning);
        }

        // The end time is set whether or not the object was deleted, so every outcome gets a
        // report.
        context.set(K::ActionEndTime, QDateTime::currentDateTime());
        routine.step([&] {
            // The report goes both to the caller's out-parameter and to the run.
            report = generateDeleteObjectReport(run);
            run.reportDocument = report;
        });
        // Only subscriber reports are written to the log in full.
        if (type == objecttypeSubscriber && report)
            routine.log().log(report->xml(), LogLevel::VerInfo, deleteObjectTag);
    });
    return outcome;
}

EngineResult deleteObjectsMultiple(WizardRun& run, ProgressReporter& progress)
{
    Routine routine(deleteObjectsMultipleTag, ErrorForm::BoundedWithStep);
    WizardContext& context = run.context;
    const int count = static_cast<int>(run.objectRecords.size());
    // Kept outside the routine, so it still counts the finished records if the routine stops
    // part-way: a stop during the third record leaves index at 2.
    int index = 0;
    routine.run([&] {
        for (; index < count && !run.cancelled; ++index) {
            WizardContext& record = run.objectRecords[index];
            routine.step([&] {
                progress.updateStatus(myLoadString(deletingSubscriberFrom) + record.value(K::SourceSystem), false,
                                      2 * count);
            }, 1);
            // The record's items move into the shared context, which deleteObject, objectDoneText
            // and the dictionary dump all read.
            context.takeItemsOf(record);
            context.set(K::ActionStartTime, QDateTime::currentDateTime());
            routine.step([&] {
                progress.updateStatus(myLoadString(deletingSubscriberFrom) + context.value(K::SourceSystem), true);
            }, 2);

            std::shared_ptr<xml::XmlDocument> report;
            // Multiple deletes always wait on directory synchronisation when the removal has a
            // ticket.
            const DeleteOutcome outcome = deleteObject(run, true, report);
            noteOutcome(run, index, outcome);
            routine.step([&] { progress.updateStatus(objectDoneText(context, outcome.deleted), true); }, 3);
            routine.step([&] { oLog().dumpDictionary(context.items(), deleteObjectsMultipleTag); }, 4);
            // Each record keeps its own report, because the shared context is reused for the next
            // record.
            if (report)
                record.set(K::xmldocReport, report);
            // Removed so that the next record starts without these changes.
            context.remove(K::Changed_Items);
            // Pending events are handled between objects, before run.cancelled is checked again.
            platform::EventPump::pump();
        }
    });
    run.processedObjects = static_cast<qint16>(index);
    // Leaving through the routine's error bound becomes a stopped result; a cancel or a finished
    // list gives an empty result.
    if (routine.leftThroughBound())
        return EngineResult::stoppedBy(myLoadString(runStoppedOnFailures));
    return {};
}

EngineResult DeleteEngine::processObject(WizardRun& run, ProgressReporter&)
{
    std::shared_ptr<xml::XmlDocument> report;
    // The single object is treated as index 0. Its failure or warning is noted on the run, so the
    // result is always empty.
    noteOutcome(run, 0, deleteObject(run, true, report));
    return {};
}

EngineResult DeleteEngine::processObjects(WizardRun& run, ProgressReporter& progress)
{
    return deleteObjectsMultiple(run, progress);
}

} // namespace talvo::objectcontrol
