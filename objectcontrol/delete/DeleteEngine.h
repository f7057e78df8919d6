#pragma once

#include "objectcontrol/wizard/Sentences.h"
#include "objectcontrol/wizard/WizardEngine.h"

#include <QString>

#include <functional>
#include <memory>

namespace talvo::xml {
class XmlDocument;
}

namespace talvo::objectcontrol {

class ProgressReporter;
class WizardRun;

// How the delete of one object ended.
struct DeleteOutcome {
    // The object is gone from its server.
    bool deleted = false;
    // Why not, in words for the administrator, ending as a sentence; empty when deleted.
    QString failure;
    // Of an object deleted: that the directory did not confirm the removal, and why,
    // ending as a sentence; empty when it did or was not asked.
    QString warning;

    static DeleteOutcome done(const QString& warning = {}) { return {true, {}, sentence(warning)}; }
    static DeleteOutcome failed(const QString& why) { return {false, sentence(why), {}}; }
};

// What the caller of a delete runs on the source connection inside the server's
// transaction, each when given. beforeSteps runs first, before anything is handed over:
// what the removal relies on, read again there so that nothing can land between the
// reading and the removal. afterRemoval runs once the object is removed: what is written
// with the removal, committed with it or not at all. A failure either raises is logged
// and fails the delete, its description the why.
struct RemovalHooks {
    std::function<void()> beforeSteps;
    std::function<void()> afterRemoval;
};

// Deletes the object that the run's context describes ("ObjectId", "ObjectIdType" and,
// for a subscriber, its "Subscriber..." keys) from the source server, through
// run.sourceConnection: a subscriber's ownerships and recipient roles go to the
// "SourceSystem_Owner" and "SourceSystem_Recipient" decisions, the server re-points
// what refers to the object by the five other "SourceSystem_" decisions, the
// administrator is warned of call routing rules that still send calls to it, and the
// object is removed. The server's work is one transaction: when a step fails, the
// object and everything that refers to it stay as they were.
//
// With directorySync a subscriber's removal carries a directory-synchronisation ticket
// and the call waits for its answer once the removal is committed; a directory that
// reports an error, or does not answer in time, leaves the object deleted, with a
// warning. Without it (the source half of a move) no ticket reaches the server and
// nothing is waited for.
//
// The hooks run in the server's transaction as RemovalHooks says.
//
// Afterwards the context holds the object's "Changed Items", "ActionEndTime" and
// "DirectorySyncTicket_Delete", after a failure "DeleteFailure" and after a warning
// "DirectorySyncProblem"; the report, also kept as run.reportDocument, records what was
// done and the warning, or why it failed. An object type
// other than subscriber, call, interview or directory handler fails with nothing done
// and no report made.
//
// The source connection must be open and hold no transaction of the caller's.
DeleteOutcome deleteObject(WizardRun& run, bool directorySync, std::shared_ptr<xml::XmlDocument>& report,
                           const RemovalHooks& hooks = {});

// Deletes every object of a run over several, in the order of run.objectRecords, each as
// deleteObject does with directory synchronisation, after taking the record's keys into
// the context. Before each object the run's cancel is looked at; the progress shows two
// steps per object. Each record keeps its report under "xmldocReport"; an object that
// was not deleted goes into run.failedObjects and the run goes on with the next one, one
// deleted with a warning into run.objectWarnings.
// run.processedObjects counts the objects the run went through.
EngineResult deleteObjectsMultiple(WizardRun& run, ProgressReporter& progress);

// The engine the delete wizard's progress page runs.
class DeleteEngine : public WizardEngine {
public:
    EngineResult processObject(WizardRun& run, ProgressReporter& progress) override;
    EngineResult processObjects(WizardRun& run, ProgressReporter& progress) override;
};

} // namespace talvo::objectcontrol
