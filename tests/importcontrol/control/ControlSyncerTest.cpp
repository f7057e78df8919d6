/*
 * Checks the syncer that newControlSyncer builds against TALVO1. On the server computer it drives
 * the synchronisation component, which completes the ticket the fixture inserts, and it moves the
 * status window's bar. On a workstation the component cannot be created, and only the log reports
 * why.
 */
#include "importcontrol/control/ControlSyncer.h"

#include "importcontrol/control/frmStatus.h"
#include "platform/Registry.h"
#include "platform/database/Guid.h"
#include "server/sync/SyncOutcome.h"
#include "tests/importcontrol/ImportDatabaseFixture.h"

#include <QProgressBar>

namespace talvo::importcontrol::test {
namespace {

using server::SyncOutcome;

// TALVO1 of the demo network with a ticket that only a synchronisation run completes.
class ControlSyncerTest : public ImportDatabaseFixture {
protected:
    ControlSyncerTest()
    {
        // The change writer is scripted with one late outcome for the run.
        server::KvSqlChangeWriter::forServer(talvo1).scriptNext({SyncOutcome::late()});
        // The ticket row starts without a result; only a synchronisation run sets one.
        importServer.execute(QStringLiteral("INSERT INTO DirectorySyncTicket (Ticket) VALUES (?)"), {ticket});
    }

    // Unloading the status window lets each test see whether the syncer loaded it.
    ~ControlSyncerTest() override { frmStatus::unload(); }

    // The demo network makes TALVO1 the Talvo server installed on this computer; without
    // its root this computer is a workstation.
    static void makeThisComputerAWorkstation()
    {
        // Removing the Root Path value is what makes this computer count as a workstation.
        platform::Registry::deleteValue(platform::Hive::LocalMachine, QStringLiteral("Software\\Ardentel\\Vandrel\\1.0"),
                                        QStringLiteral("Root Path"));
    }

    QVariant ticketResult()
    {
        return valueOf(importServer, QStringLiteral("SELECT Result FROM DirectorySyncTicket WHERE Ticket = ?"),
                       {ticket});
    }

    // A new GUID per test keeps the ticket rows apart.
    const QString ticket = db::newGuidText();
    const QString subscriber = idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith"));
};

TEST_F(ControlSyncerTest, DrivesTheComponentOfTheServerOnThisComputerWithTheStatusWindowsBar)
{
    const std::unique_ptr<sync::Syncer> syncer = newControlSyncer();

    syncer->sqlsyncSubscriber(subscriber);

    // Result 0 shows that the run completed the ticket.
    EXPECT_EQ(ticketResult(), QVariant(0));
    const frmStatus* status = frmStatus::loaded();
    ASSERT_NE(status, nullptr);
    // The window is loaded for its bar but stays hidden.
    EXPECT_FALSE(status->isVisible());
    EXPECT_EQ(status->progressBar->maximum(), 1);
    EXPECT_EQ(status->progressBar->value(), 1);
    EXPECT_TRUE(logged(QStringLiteral("sqlsyncSubscriber"),
                       QStringLiteral("Synchronisation of the subscriber %1 completed.").arg(subscriber)));
}

TEST_F(ControlSyncerTest, OnAComputerWithoutTheComponentNothingIsSynchronisedAndTheLogSaysWhy)
{
    makeThisComputerAWorkstation();
    const std::unique_ptr<sync::Syncer> syncer = newControlSyncer();

    syncer->sqlsyncNewOnly();

    // A null result shows that no run touched the ticket.
    EXPECT_TRUE(ticketResult().isNull());
    EXPECT_TRUE(logged(QStringLiteral("Class_Initialize(Synker)"),
                       QStringLiteral("Err.Description = Class not registered: Ferrosync.dbSync.1 is installed on "
                                      "Talvo servers only.")));
    EXPECT_TRUE(logged(QStringLiteral("sqlsyncNewOnly"), QStringLiteral("Synchronisation of new objects did not complete.")));
}

} // namespace
} // namespace talvo::importcontrol::test
