#include "tests/server/sync/SyncFixture.h"

#include "server/sync/Ferrosync.h"

namespace talvo::test {
namespace {

using server::dbSync;
using server::SyncOutcome;

constexpr int classNotRegistered = static_cast<int>(0x80040154u);

class FerrosyncTest : public SyncFixture {
protected:
    // The Result of each row of the ticket: "N" for Null, "-" when it has none.
    QString resultsOf(const QString& ticket)
    {
        const QVariantList results =
            firstColumn(QStringLiteral("SELECT Result FROM DirectorySyncTicket WHERE Ticket = ?"), {ticket});
        if (results.isEmpty())
            return QStringLiteral("-");
        QString seen;
        for (const QVariant& result : results)
            seen += result.isNull() ? QStringLiteral("N") : result.toString();
        return seen;
    }

    // Runs Tidemark's all-types synchronisation; returns the progress events.
    QList<std::pair<int, int>> syncAllTypes(dbSync& component)
    {
        QList<std::pair<int, int>> events;
        const QObject listener;
        QObject::connect(&component, &dbSync::Progress, &listener,
                         [&](qint32 done, qint32 total) { events.append({done, total}); });
        component.SyncCommit({}, {}, 0x8000FFF, QVariant::fromValue<qint16>(0), 0);
        return events;
    }
};

TEST_F(FerrosyncTest, CompletesEveryPendingTicketAtOnceReportingProgress)
{
    writer().scriptNext({SyncOutcome::doneAtRead(5), SyncOutcome::never(), SyncOutcome::appearsAtRead(3),
                         SyncOutcome::vanishesBeforeRead(2), SyncOutcome::error(3, QStringLiteral("text"))});
    QStringList tickets;
    for (int written = 0; written < 5; ++written)
        tickets.append(writeTicket());
    const QString byDefault = writeTicket();
    const std::unique_ptr<dbSync> component = dbSync::create(QStringLiteral("talvo1"), dbSync::Computer::TalvoServer);

    EXPECT_EQ(syncAllTypes(*component),
              (QList<std::pair<int, int>>{{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}}));
    QStringList results;
    for (const QString& ticket : tickets)
        results.append(resultsOf(ticket));
    EXPECT_EQ(results, (QStringList{"0", "N", "0", "-", "3"}));
    EXPECT_EQ(resultsOf(byDefault), QStringLiteral("0"));

    // Only the ticket that never completes is left for the next run.
    EXPECT_EQ(syncAllTypes(*component), (QList<std::pair<int, int>>{{0, 1}, {1, 1}}));
}

TEST_F(FerrosyncTest, CannotBeCreatedOffATalvoServer)
{
    EXPECT_EQ(failureNumberOf([] { dbSync::create(QStringLiteral("TALVO1"), dbSync::Computer::Workstation); }),
              classNotRegistered);
    // A server without an entry of its own is a real SQL Server, reached through ODBC.
    EXPECT_EQ(failureNumberOf([] { dbSync::create(QStringLiteral("TALVO3"), dbSync::Computer::TalvoServer); }),
              classNotRegistered);
}

} // namespace
} // namespace talvo::test
