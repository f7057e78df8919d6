/*
 * Tests waitforDirSync and a subscriber import whose ticket row arrives after the commit.
 * waitforDirSync polls the import server for a directory sync ticket's row and gives up after a
 * bound. The KvSqlChangeWriter of talvo1 is scripted with a SyncOutcome that decides when the row
 * appears. The fake clock totals the time slept between reads, and the server's journal counts
 * calls to the ticket-removal procedure. Each case resets the journal and inserts a fresh ticket,
 * so the counts and the log text belong to that case alone.
 */
#include "importcontrol/database/DirectorySyncCheck.h"

#include "common/util/Utilities.h"
#include "importcontrol/database/SubscriberCreation.h"
#include "importcontrol/database/UserInfoKeys.h"
#include "platform/MessageBoxService.h"
#include "platform/database/Guid.h"
#include "server/procedures/ServerControls.h"
#include "server/sync/SyncOutcome.h"
#include "tests/importcontrol/ImportDatabaseFixture.h"
#include "tests/support/FakeClock.h"

#include <algorithm>

namespace talvo::importcontrol::test {
namespace {

using Status = DirSyncOutcome::Status;
using server::SyncOutcome;

// The exact text logged when the wait ends without finding the row.
const QString timeOutText = QStringLiteral("Directory sync was not completed within the required time frame.  Check "
                                           "to make sure the KvSqlChangeWriter service is running.");

// The import server writes a ticket's row when its synchronisation service takes the
// change, which may be after the import's commit.
class ImportSyncWaitTest : public ImportDatabaseFixture {
protected:
    static server::KvSqlChangeWriter& changeWriter() { return server::KvSqlChangeWriter::forServer(talvo1); }

    // Counts calls to sp_DeleteDirectorySyncTicket, ignoring case. A completed wait removes its
    // ticket once, and a timeout removes none.
    static qsizetype ticketRemovals()
    {
        const QList<server::JournalEntry>& calls = server::ServerControls::forServer(talvo1).journal();
        return std::count_if(calls.cbegin(), calls.cend(), [](const server::JournalEntry& call) {
            return call.procedure.compare(QStringLiteral("sp_DeleteDirectorySyncTicket"), Qt::CaseInsensitive) == 0;
        });
    }

    talvo::test::FakeClock clock;
};

// The sleeps are 1000 ms between reads. A row at the third read costs 2000 ms. Ten sleeps, 10000
// ms, mark the bound: reaching it times out if the row never came, and finishes as done if the row
// is there at the last read.
TEST_F(ImportSyncWaitTest, ReadsOnUpToItsBoundWhileTheTicketRowIsNotThereYet)
{
    const struct {
        const char* name;
        SyncOutcome script;
        Status status;
        qint64 slept; // 1000 ms between reads
        bool timeOutLogged;
        qsizetype removals;
    } cases[] = {
        {"the row appears at the third read, done", SyncOutcome::appearsAtRead(3), Status::Done, 2000, false, 1},
        {"the row never appears", SyncOutcome::noRow(), Status::TimedOut, 10000, true, 0},
        {"the row is there, done at the last read", SyncOutcome::late(), Status::Done, 10000, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server::ServerControls::forServer(talvo1).reset();
        changeWriter().scriptNext({c.script});
        const QString ticket = db::newGuidText();
        importServer.execute(QStringLiteral("INSERT INTO DirectorySyncTicket (Ticket) VALUES (?)"), {ticket});
        const qint64 sleptBefore = clock.slept();
        // The log length is remembered, so only the text written by this wait is examined.
        const qsizetype loggedBefore = newLogText().size();

        EXPECT_EQ(waitforDirSync(ticket, importServer).status, c.status);

        EXPECT_EQ(clock.slept() - sleptBefore, c.slept);
        const QString logged = newLogText().mid(loggedBefore);
        EXPECT_EQ(logged.contains(timeOutText), c.timeOutLogged);
        // A row that is not there yet is waited for, not reported as a missing ticket.
        EXPECT_FALSE(logged.contains(QStringLiteral("The directory sync ticket was not found")));
        EXPECT_EQ(ticketRemovals(), c.removals);
    }
}

TEST_F(ImportSyncWaitTest, AnImportWhoseTicketRowTheServerWritesAfterTheCommitIsKept)
{
    Dictionary user;
    setDictItem(user, UserInfoKey::Alias, QStringLiteral("jlate"));
    setDictItem(user, UserInfoKey::DisplayName, QStringLiteral("June Late"));
    setDictItem(user, UserInfoKey::Extension, QStringLiteral("1501"));
    setDictItem(user, UserInfoKey::Template, QStringLiteral("defaulttemplate"));
    // The row appears at the second read, after createSubscriber has committed. The import must
    // still succeed, link the subscriber with a DirectoryId and show no message.
    changeWriter().scriptNext({SyncOutcome::appearsAtRead(2)});

    EXPECT_TRUE(createSubscriber(user, importServer, false));

    EXPECT_EQ(countOf(importServer, QStringLiteral("Subscriber WHERE Alias = 'jlate' AND DirectoryId IS NOT NULL")), 1);
    EXPECT_TRUE(platform::MessageBoxService::takeShown().isEmpty());
}

} // namespace
} // namespace talvo::importcontrol::test
