#pragma once

#include "objectcontrol/delete/DeleteEngine.h"
#include "objectcontrol/wizard/WizardEngine.h"

#include <QString>

#include <functional>

namespace talvo::objectcontrol {

// Takes the moved subscriber of the run's context off the source server once it stands
// on the destination: hands over what it owned and received and what pointed at it, by
// the source decisions, and deletes it without directory synchronisation. The hooks run
// on the source connection in the removal's transaction: beforeSteps first, so that what
// it reads cannot change before the removal, afterRemoval once the subscriber is removed,
// so that the source never holds the removal without what it writes; a failure either
// raises fails the removal. It fills the context's "Changed Items" with the objects the
// source changed. Answers why not when it did not remove the subscriber, empty when it
// did; whether the subscriber is gone is read back from the source all the same.
using SourceRemoval = std::function<QString(WizardRun& run, ProgressReporter& progress, const RemovalHooks& hooks)>;

// The move of subscribers from one server to another of its dialing domain. For each
// subscriber: read again on the source, created on the destination, its settings and
// recordings copied there, removed from the source together with a directory-wide row
// left for it there, so that the source never loses track of it, the destination's
// directory synchronisation waited for, and its report made. A subscriber that changed
// on the source, or left it, since the wizard read it is not moved, and nothing is made
// for it. One whose creation, settings or recordings did not all reach the destination,
// that changed on the source during the move (compared again within the removal), that
// the source kept, or that left the source during the move by another hand, is not
// moved: what the move made on the destination is taken back (see takeMoveBack), the
// failure is logged, reported and counted (FailedCount), saying whether the source still
// holds the subscriber, and a run over several subscribers goes on with the next. Once
// the source has committed the removal the subscriber is moved: a destination directory
// synchronisation that does not end well is a warning in its report and on the finished
// page. Other objects are not moved: they get their end time and a report.
class MoveEngine : public WizardEngine {
public:
    explicit MoveEngine(SourceRemoval removeFromSource);

    // A subscriber that was not moved is one of the run's failed objects.
    EngineResult processObject(WizardRun& run, ProgressReporter& progress) override;
    // Starts with the first object not yet processed.
    EngineResult processObjects(WizardRun& run, ProgressReporter& progress) override;

private:
    SourceRemoval m_removeFromSource;
};

} // namespace talvo::objectcontrol
