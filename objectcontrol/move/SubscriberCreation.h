#pragma once

#include "common/database/DirectorySyncWait.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace talvo::objectcontrol {

class WizardRun;

// One row of a table as it was read: its columns with their items.
using SavedRow = QList<std::pair<QString, QVariant>>;

// The destination's directory-wide rows of the moved subscriber (its GlobalSubscriber
// row and that row's extensions) that its creation there took the place of.
struct ReplacedGlobalRows {
    QList<SavedRow> subscribers;
    QList<SavedRow> extensions;
};

// Creates the moved subscriber on the destination from the template "defaulttemplate",
// with the source subscriber's identity, in the location chosen for the destination and
// with the subscriber exit decided for it. The destination's directory-wide rows of the
// subscriber are removed in the same transaction, so that they go only with a subscriber
// made. Stores the new subscriber's id and its primary call handler's id in the context
// (moved_ObjectId, moved_PCHObjectId).
struct CreatedSubscriber {
    // Nullopt, and the destination as it was, when no subscriber was made.
    std::optional<ReplacedGlobalRows> replaced;
    // Why not, as the server or the database layer said; the failure is logged.
    QString failure;
};
CreatedSubscriber createSubscriber(WizardRun& run);

// Whether the destination holds a subscriber of the moved subscriber's directory user
// (SubscriberDirectoryId). False, the failure logged, when that cannot be read.
bool destinationHoldsDirectoryUser(const WizardRun& run);

// How the subscriber a move made on the destination was taken off it again.
struct CreatedSubscriberRemoval {
    // False, the failure logged, when the destination keeps it.
    bool removed = false;
    // The ticket that handed the removal to the destination's directory synchronisation;
    // none when it was not handed over.
    std::optional<QString> directoryTicket;
};

// Takes a move that did not go through back off the destination: removes the subscriber
// the move made there, with all it owns, puts the replaced rows back and withdraws the
// settings copy's directory-synchronisation ticket, in one transaction. The removal goes
// without directory synchronisation, so that the directory's user stays the source's
// subscriber; but when the source has lost the subscriber (sourceLost) and the
// destination's synchronisation has done the settings copy's ticket, the user leads to
// the subscriber removed, and the removal is handed to that synchronisation, which takes
// that link, and no other, away.
CreatedSubscriberRemoval removeCreatedSubscriber(WizardRun& run, const ReplacedGlobalRows& replaced, bool sourceLost);

// Hands the source's subscriber to the source's directory synchronisation once more and
// waits for it: after a move taken back, the directory's user leads to the source's
// subscriber again, whatever the destination's synchronisation did meanwhile. How the
// wait ended; none, the failure logged, when the source refused the request.
std::optional<DirSyncOutcome> synchroniseSourceSubscriber(WizardRun& run);

// The source's directory-wide row of the moved subscriber, once it is gone from the
// source: its alias, directory id, names and type, a Null text as the empty text (the
// type is a number the wizard read). False, the failure logged, when the source refused
// it.
bool recreateGlobalSubscriber(WizardRun& run);

} // namespace talvo::objectcontrol
