/*
 * Takes a move that failed back and gathers the sentences to tell. The recordings' take-back
 * speaks first; then the source subscriber's state is read, and the subscriber made on the
 * destination is removed. At most one sentence about the directory follows. The synchronisation
 * helpers turn an outcome into a problem text, where an empty text means nothing went wrong.
 */
#include "objectcontrol/move/MoveTakeBack.h"

#include "common/localize/Localize.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/move/RecordedFileCopy.h"
#include "objectcontrol/move/SubscriberCreation.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

// Numbers of localized messages, read through myLoadString.
constexpr int notTakenBack = 1304;
constexpr int directoryLedAway = 1328;
constexpr int directoryMayLeadToRemoved = 1329;
constexpr int directoryNotLedBack = 1330;
constexpr int syncNotRequested = 1331;

// The source's subscriber handed to the source's synchronisation: what keeps the
// directory from leading to it again, empty when nothing does.
QString leadDirectoryBack(WizardRun& run)
{
    const std::optional<DirSyncOutcome> outcome = synchroniseSourceSubscriber(run);
    // No outcome means no synchronisation was requested, and that counts as a problem too; an
    // empty problem text leaves nothing to tell.
    const QString problem = outcome ? syncProblem(*outcome) : myLoadString(syncNotRequested);
    if (problem.isEmpty())
        return {};
    return myLoadString(directoryNotLedBack).arg(run.context.value(K::DestinationSystem),
                                                 run.context.value(K::SourceSystem))
           + problem;
}

// Where the directory leads once the destination's synchronisation had the removal.
QString directoryAfterRemoval(WizardRun& run, const QString& ticket)
{
    const QString destination = run.context.value(K::DestinationSystem);
    // Waits on the removal's ticket at the destination. A clean outcome gives the led-away
    // sentence; otherwise the warning sentence is given with the problem appended.
    const QString problem = syncProblem(waitforDirSync(ticket, run.destinationConnection));
    if (problem.isEmpty())
        return myLoadString(directoryLedAway).arg(destination);
    return myLoadString(directoryMayLeadToRemoved).arg(destination) + problem;
}

} // namespace

TakenBack takeMoveBack(WizardRun& run, const ReplacedGlobalRows& replaced, RecordedFileCopy& recordings)
{
    TakenBack taken;
    taken.told = recordings.takeBack();
    taken.source = readSourceSubscriber(run);
    // The flag tells the removal whether the source subscriber is Gone.
    const CreatedSubscriberRemoval removal =
        removeCreatedSubscriber(run, replaced, taken.source == SourceSubscriberState::Gone);
    // Only one branch speaks: a failed removal first, else a removal with a directory ticket, else
    // a source that still holds the subscriber while the context holds the ticket of copying the
    // subscriber entries.
    if (!removal.removed) {
        taken.told.append(myLoadString(notTakenBack).arg(run.context.value(K::DestinationSystem)));
    } else if (removal.directoryTicket) {
        taken.told.append(directoryAfterRemoval(run, *removal.directoryTicket));
    } else if (sourceHoldsSubscriber(taken.source) && run.context.holds(K::DirectorySyncTicket_CopySubscriberEntries)) {
        const QString problem = leadDirectoryBack(run);
        if (!problem.isEmpty())
            taken.told.append(problem);
    }
    return taken;
}

} // namespace talvo::objectcontrol
