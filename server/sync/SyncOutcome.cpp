/*
 * Named builders of SyncOutcome: each starts from the default outcome and changes the one or two
 * fields that make its case, several of them building on never or doneAtRead.
 */
#include "server/sync/SyncOutcome.h"

namespace talvo::server {

SyncOutcome SyncOutcome::doneAtRead(int read, std::optional<QString> resultString)
{
    SyncOutcome outcome;
    outcome.resultAtRead = read;
    outcome.resultString = std::move(resultString);
    return outcome;
}

SyncOutcome SyncOutcome::error(int result, std::optional<QString> resultString)
{
    SyncOutcome outcome;
    outcome.result = result;
    outcome.resultString = std::move(resultString);
    return outcome;
}

SyncOutcome SyncOutcome::never()
{
    SyncOutcome outcome;
    // Without resultAtRead the ticket is never completed, not even by synchroniseAll.
    outcome.resultAtRead.reset();
    return outcome;
}

SyncOutcome SyncOutcome::late()
{
    return doneAtRead(lastCallerRead);
}

SyncOutcome SyncOutcome::appearsAtRead(int read)
{
    SyncOutcome outcome = doneAtRead(read);
    // The same read both shows the rows and completes the ticket; appearsAtRead(1) hides nothing.
    outcome.visibleFromRead = read;
    return outcome;
}

SyncOutcome SyncOutcome::vanishesBeforeRead(int read)
{
    SyncOutcome outcome = never();
    outcome.deletedBeforeRead = read;
    return outcome;
}

SyncOutcome SyncOutcome::noRow()
{
    // Read 1 is the first read, so the rows are gone before any reader sees them.
    return vanishesBeforeRead(1);
}

SyncOutcome SyncOutcome::duplicate()
{
    SyncOutcome outcome;
    outcome.duplicated = true;
    return outcome;
}

SyncOutcome SyncOutcome::noDirectoryId()
{
    SyncOutcome outcome;
    outcome.linksDirectory = false;
    return outcome;
}

SyncOutcome SyncOutcome::readFails(int read)
{
    // Built on never, so the ticket stays pending while the read numbered failingRead throws.
    SyncOutcome outcome = never();
    outcome.failingRead = read;
    return outcome;
}

} // namespace talvo::server
