#pragma once

#include "server/ServerExport.h"

#include <QString>

#include <optional>

namespace talvo::server {

// How the change writer answers one ticket, as a timeline over the reads of that
// ticket (read 1 is the first statement that reads the ticket's rows).
struct TALVO_SERVER_EXPORT SyncOutcome {
    // The callers give up after this many reads.
    static constexpr int lastCallerRead = 11;

    int visibleFromRead = 1;              // earlier reads find no row
    std::optional<int> resultAtRead = 1;  // none: Result stays Null
    std::optional<int> deletedBeforeRead; // the row is gone from this read on
    std::optional<int> failingRead;       // this read fails as if the connection dropped
    int result = 0;
    std::optional<QString> resultString = QStringLiteral("Success");
    bool duplicated = false;     // a second row carries the same Ticket
    bool linksDirectory = true;  // a success links the subscribers that have no DirectoryId

    // Result 0 at that read; the text may be Null.
    static SyncOutcome doneAtRead(int read, std::optional<QString> resultString = QStringLiteral("Success"));
    // Result n (not 0) at the first read; the text may be Null.
    static SyncOutcome error(int result, std::optional<QString> resultString);
    static SyncOutcome never();
    // Result 0 at the callers' last read.
    static SyncOutcome late();
    // No row before that read; from then on the row is there, done.
    static SyncOutcome appearsAtRead(int read);
    // The pending row is deleted before that read.
    static SyncOutcome vanishesBeforeRead(int read);
    // No read ever finds a row, as when the procedure wrote none.
    static SyncOutcome noRow();
    // Two rows with the ticket, both done at the first read.
    static SyncOutcome duplicate();
    // Result 0 at the first read, but no subscriber is linked to the directory.
    static SyncOutcome noDirectoryId();
    // That read fails; the row stays pending.
    static SyncOutcome readFails(int read = 1);
};

} // namespace talvo::server
