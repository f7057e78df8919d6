#pragma once

#include "platform/database/Connection.h"

#include <QString>

namespace talvo::rostavia {

// How a directory-synchronisation ticket ended for the caller that waited for it.
struct DirSyncOutcome {
    enum class Status {
        Done,       // the directory was updated
        SyncFailed, // the directory update failed: result and resultString say why
        TimedOut,   // no result within the reads allowed
        NotFound,   // no row carries the ticket
        ReadFailed, // the ticket could not be read: resultString holds the failure
    };

    Status status = Status::NotFound;
    int result = 0;
    QString resultString;
};

// Waits for the change writer to put a result into the ticket's DirectorySyncTicket
// row, logs a failure or time-out, and removes the row once read. Reads the row at most
// 11 times, sleeping 1000 ms between reads.
DirSyncOutcome waitforDirSync(const QString& ticket, const db::Connection& conn);

} // namespace talvo::rostavia
