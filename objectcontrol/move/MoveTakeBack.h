#pragma once

#include "objectcontrol/move/SourceSubscriber.h"

#include <QStringList>

namespace talvo::objectcontrol {

class RecordedFileCopy;
class WizardRun;
struct ReplacedGlobalRows;

// What taking a move back leaves to tell.
struct TakenBack {
    // Each a sentence: what could not be put back, and where the directory leads now
    // when that is not where it led before the move.
    QStringList told;
    // The subscriber on the source as the take-back found it.
    SourceSubscriberState source;
};

// Takes a move that did not go through back off the destination: the recordings it
// replaced there put back and the subscriber it made there removed. The directory's user
// follows the source: while the source holds the subscriber, it is led to it again; when
// the source has lost it and the destination's synchronisation had led the user to the
// subscriber made there, that link, and only that one, is taken away.
TakenBack takeMoveBack(WizardRun& run, const ReplacedGlobalRows& replaced, RecordedFileCopy& recordings);

} // namespace talvo::objectcontrol
