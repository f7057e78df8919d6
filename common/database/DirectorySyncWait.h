#pragma once

#include "common/error/ErrorHandler.h"
#include "platform/database/Connection.h"

#include <QString>

namespace talvo {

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

// What a read that finds no row for the ticket tells the waiting caller.
enum class MissingTicket {
    EndsTheWait, // the procedure wrote the row before it returned: the ticket is not found
    ReadOn,      // the server may write the row after the commit: read on up to the bound
};

// Waits for the change writer to put a result into the ticket's DirectorySyncTicket
// row, logs a failure or time-out under the caller's tag, and removes the row last
// read. Reads the row at most 11 times, sleeping 1000 ms between reads through the
// installed clock; a result found by the last read still counts. Each deliverable
// that waits for tickets calls this under its own routine tag.
DirSyncOutcome waitForDirectorySync(const QString& ticket, const db::Connection& conn, const QString& tag,
                                    Tracing tracing, MissingTicket missing = MissingTicket::EndsTheWait);

} // namespace talvo
