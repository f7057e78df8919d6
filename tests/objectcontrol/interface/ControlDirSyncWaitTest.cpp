/*
 * Tests waitforDirSync, which polls a directory-sync ticket row on the source database. Each case
 * scripts the next outcome the TALVO1 change writer reports, inserts a fresh ticket row, waits on
 * it, and then checks the returned status, the time the fake clock slept and how many ticket rows
 * remain. The second test checks that a failed sync hands back its code and text and writes them
 * to the log between the entering and exiting lines.
 */
#include "objectcontrol/interface/mdlTVCDatabase.h"

#include "platform/database/Guid.h"
#include "server/sync/SyncOutcome.h"
#include "tests/objectcontrol/interface/ControlDatabaseFixture.h"
#include "tests/support/FakeClock.h"

namespace talvo::objectcontrol::test {
namespace {

using Status = DirSyncOutcome::Status;
using server::SyncOutcome;

class ControlDirSyncWaitTest : public ControlDatabaseFixture {
protected:
    // A ticket row as a procedure writes it on the source, answered as scripted.
    QString writeTicket(const SyncOutcome& outcome)
    {
        // The outcome is queued on the TALVO1 writer before the row exists, and the fixture
        // destructor clears anything left in that queue.
        server::KvSqlChangeWriter::forServer(talvo1).scriptNext({outcome});
        const QString ticket = db::newGuidText();
        // Each call gets a new GUID, so repeated cases never share a ticket.
        source.execute(QStringLiteral("INSERT INTO DirectorySyncTicket (Ticket) VALUES (?)"), {ticket});
        return ticket;
    }

    int ticketRows() { return countOf(source, QStringLiteral("DirectorySyncTicket")); }

    talvo::test::FakeClock clock;
};

TEST_F(ControlDirSyncWaitTest, ReturnsTheOutcomeAndRemovesTheTicketItRead)
{
    SyncOutcome errorAtThirdRead = SyncOutcome::error(5, QStringLiteral("abc"));
    errorAtThirdRead.resultAtRead = 3;
    const struct {
        const char* name;
        SyncOutcome script;
        Status status;
        qint64 sleptMs; // 1000 ms between reads, none after the last
        int rowsLeft;
    } cases[] = {
        {"done at the first read", SyncOutcome::doneAtRead(1), Status::Done, 0, 0},
        {"done at the last read", SyncOutcome::late(), Status::Done, 10000, 0},
        {"never done", SyncOutcome::never(), Status::TimedOut, 10000, 0},
        {"error at the third read", errorAtThirdRead, Status::SyncFailed, 2000, 0},
        {"no row", SyncOutcome::noRow(), Status::NotFound, 0, 0},
        {"row gone at the second read", SyncOutcome::vanishesBeforeRead(2), Status::NotFound, 1000, 0},
        {"unreadable", SyncOutcome::readFails(1), Status::ReadFailed, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting each case from an empty ticket table makes rowsLeft count only this case's row.
        source.execute(QStringLiteral("DELETE FROM DirectorySyncTicket"));
        const QString ticket = writeTicket(c.script);
        // slept() accumulates across cases, so each case measures only its own difference. For
        // example, late() reads eleven times with ten 1000 ms pauses, which gives 10000. An error
        // at the third read leaves two pauses, which gives 2000.
        const qint64 sleptBefore = clock.slept();

        const DirSyncOutcome outcome = waitforDirSync(ticket, source);

        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(clock.slept() - sleptBefore, c.sleptMs);
        // Every outcome removes the ticket except a read failure, which leaves the one row in
        // place.
        EXPECT_EQ(ticketRows(), c.rowsLeft);
    }
}

TEST_F(ControlDirSyncWaitTest, FailedSyncIsLoggedUnderTheControlsTagAndHandedBack)
{
    // The error code 5 and the text abc must come back unchanged in the result and also appear in
    // the logged error line.
    const QString ticket = writeTicket(SyncOutcome::error(5, QStringLiteral("abc")));

    const DirSyncOutcome outcome = waitforDirSync(ticket, source);

    EXPECT_EQ(outcome.result, 5);
    EXPECT_EQ(outcome.resultString, QStringLiteral("abc"));
    const QString logged = newLogText();
    EXPECT_TRUE(logged.contains(QStringLiteral("Entering [mdlTVCDatabase]waitforDirSync")));
    EXPECT_TRUE(logged.contains(QStringLiteral("Directory Sync error.  Result = 5 :abc")));
    EXPECT_TRUE(logged.contains(QStringLiteral("Exiting  [mdlTVCDatabase]waitforDirSync")));
}

} // namespace
} // namespace talvo::objectcontrol::test
