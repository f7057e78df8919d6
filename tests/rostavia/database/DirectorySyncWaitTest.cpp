/*
 * Drives waitforDirSync against an embedded server whose change writer is scripted to answer a
 * ticket in a given way. It then checks four things: the returned status, the time the fake clock
 * slept, the log lines written and how many times the ticket-delete procedure ran. Each test
 * writes its ticket through writeTicket, which scripts the answer before inserting the row.
 * Afterwards the test reads the server's journal of procedure calls.
 */
#include "rostavia/database/mdlTalvoDatabase.h"

#include "platform/database/Guid.h"
#include "server/sync/SyncOutcome.h"
#include "tests/rostavia/database/TalvoServerFixture.h"
#include "tests/support/FakeClock.h"

namespace talvo::rostavia::test {
namespace {

using Status = DirSyncOutcome::Status;
using server::SyncOutcome;

const QString timeOutLine = QStringLiteral("Directory sync was not completed within the required time frame.");
const QString notFoundLine = QStringLiteral("The directory sync ticket was not found in the DirectorySyncTicket table.");
const QString syncErrorLine = QStringLiteral("Directory Sync error.  Result = ");
const QString tag = QStringLiteral("[mdlTalvoDatabase]waitforDirSync");

// Builds an error outcome with the given result and text and sets the read at which the error
// shows, so a case can fail after some waiting rather than at once.
SyncOutcome errorAtRead(int read, int result, const QString& text)
{
    SyncOutcome outcome = SyncOutcome::error(result, text);
    outcome.resultAtRead = read;
    return outcome;
}

class WaitForDirSync : public TalvoServerFixture {
protected:
    // A ticket row as a procedure writes it, answered as scripted.
    QString writeTicket(const SyncOutcome& outcome)
    {
        server::KvSqlChangeWriter::forServer(serverName).scriptNext({outcome});
        // The new GUID text is returned so the caller waits on the very row inserted here.
        const QString ticket = db::newGuidText();
        run(QStringLiteral("INSERT INTO DirectorySyncTicket (Ticket) VALUES (?)"), {ticket});
        return ticket;
    }

    int ticketDeletions() const
    {
        // Each journal entry whose procedure is sp_DeleteDirectorySyncTicket, in any letter case,
        // adds one, because the bool comparison converts to 0 or 1.
        int deletions = 0;
        for (const server::JournalEntry& entry : server::ServerControls::forServer(serverName).journal())
            deletions += entry.procedure.compare(QStringLiteral("sp_DeleteDirectorySyncTicket"), Qt::CaseInsensitive)
                         == 0;
        return deletions;
    }

    talvo::test::FakeClock clock;
};

TEST_F(WaitForDirSync, ReturnsEachOutcomeAfterTheReadsItNeeded)
{
    struct Case {
        const char* name;
        SyncOutcome script;
        Status status;
        qint64 sleptMs;          // 1000 ms between reads, none after the last
        const QString* logLine;  // nullptr: nothing logged
        int deletions;
    };
    // Sleep totals follow from the read count: done at third read means two pauses of 1000 ms, so
    // 2000. The last-read and never-done cases both sleep 10000, so the wait allows ten pauses
    // before it gives up.
    const Case cases[] = {
        {"done at first read", SyncOutcome::doneAtRead(1), Status::Done, 0, nullptr, 1},
        {"done at third read", SyncOutcome::doneAtRead(3), Status::Done, 2000, nullptr, 1},
        {"done at last read", SyncOutcome::late(), Status::Done, 10000, nullptr, 1},
        {"never done", SyncOutcome::never(), Status::TimedOut, 10000, &timeOutLine, 1},
        {"error at third read", errorAtRead(3, 5, QStringLiteral("abc")), Status::SyncFailed, 2000, &syncErrorLine, 1},
        {"no row", SyncOutcome::noRow(), Status::NotFound, 0, &notFoundLine, 0},
        {"two rows", SyncOutcome::duplicate(), Status::Done, 0, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the controls empties the journal, so ticketDeletions counts this case's calls
        // only.
        server::ServerControls::forServer(serverName).reset();
        const QString ticket = writeTicket(c.script);
        // The clock and the log are read before the wait, so only what this case adds is compared.
        const qint64 sleptBefore = clock.slept();
        const QString logBefore = newLogText();

        const DirSyncOutcome outcome = waitforDirSync(ticket, connection);

        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(clock.slept() - sleptBefore, c.sleptMs);
        const QString logged = newLogText().mid(logBefore.size());
        // Compares pointers, not text: each of the three known lines must appear exactly when it
        // is the case's expected line and be absent otherwise.
        for (const QString* line : {&timeOutLine, &notFoundLine, &syncErrorLine})
            EXPECT_EQ(logged.contains(*line), line == c.logLine) << line->toStdString();
        EXPECT_EQ(ticketDeletions(), c.deletions);
    }
}

TEST_F(WaitForDirSync, FailedSyncCarriesResultAndTextToTheCaller)
{
    const QString ticket = writeTicket(errorAtRead(3, 5, QStringLiteral("abc")));

    const DirSyncOutcome outcome = waitforDirSync(ticket, connection);

    EXPECT_EQ(outcome.result, 5);
    EXPECT_EQ(outcome.resultString, QStringLiteral("abc"));
    // The logged line joins the prefix, the result, a space and colon, and the text: result 5 and
    // text abc give Result = 5 :abc.
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Directory Sync error.  Result = 5 :abc")));
}

TEST_F(WaitForDirSync, DeletesTheRowItRead)
{
    const QString ticket = writeTicket(SyncOutcome::duplicate());

    waitforDirSync(ticket, connection);

    db::Recordset left = connection.execute(QStringLiteral("SELECT COUNT(*) FROM DirectorySyncTicket"));
    // One row remains after waiting on the two-row script, so the wait deletes a single ticket
    // row.
    EXPECT_EQ(left.fields().item(0).value().toInt(), 1);
}

TEST_F(WaitForDirSync, UnreadableTicketEndsTheWaitWithTheFailure)
{
    const QString ticket = writeTicket(SyncOutcome::readFails(1));

    const DirSyncOutcome outcome = waitforDirSync(ticket, connection);

    EXPECT_EQ(outcome.status, Status::ReadFailed);
    EXPECT_FALSE(outcome.resultString.isEmpty());
    // A failed read ends the wait at once: no sleep, no delete, and the waiting routine's tag
    // appears in the log.
    EXPECT_EQ(clock.slept(), 0);
    EXPECT_EQ(ticketDeletions(), 0);
    EXPECT_TRUE(newLogText().contains(tag));
}

} // namespace
} // namespace talvo::rostavia::test
