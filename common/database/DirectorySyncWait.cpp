/*
 * Polls the DirectorySyncTicket table for one ticket until the change writer fills in its Result,
 * then turns that row into a DirSyncOutcome, logs a warning or error under the caller's tag and
 * deletes the row. Each read and the delete run as steps of one bounded Routine, so a read that
 * fails ends the wait as ReadFailed, carrying the failure text that the special handler caught. A
 * null Result means the sync is still pending, 0 means done, and any other number is the sync's
 * error code.
 */
#include "common/database/DirectorySyncWait.h"

#include "platform/Clock.h"
#include "platform/database/Command.h"
#include "platform/database/Recordset.h"

#include <optional>

namespace talvo {
namespace {

// There are 11 reads with a sleep only between them, so a ticket that never gets a result costs 10
// sleeps, about 10 s, before TimedOut.
constexpr int maxReads = 11;
constexpr int sleepBetweenReadsMs = 1000;

// The first row of the ticket, as one read found it.
struct TicketRow {
    QVariant objectId;
    QVariant result;
    QString resultString;
};

// Reads the ticket's rows; none when no row carries the ticket.
std::optional<TicketRow> readTicket(const QString& ticket, const db::Connection& conn)
{
    // Only the first row carrying the ticket is used; any further rows with the same ticket are
    // left unread.
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT DirectorySyncTicketObjectId, Result, ResultString, Timestamp "
                           "From DirectorySyncTicket Where Ticket = ?"),
            conn, db::CursorType::Static, db::LockType::ReadOnly, {ticket});
    if (rs.eof())
        return std::nullopt;
    const db::Fields fields = rs.fields();
    return TicketRow{fields.item(QStringLiteral("DirectorySyncTicketObjectId")).value(),
                     fields.item(QStringLiteral("Result")).value(),
                     fields.item(QStringLiteral("ResultString")).value().toString()};
}

// Removes the row by the object id read from it, not by the ticket string.
void deleteTicketRow(const QVariant& objectId, const db::Connection& conn)
{
    db::Command command;
    command.setActiveConnection(conn);
    command.setCommandText(QStringLiteral("sp_DeleteDirectorySyncTicket"));
    command.setCommandType(db::CommandType::StoredProc);
    command.parameters().item(QStringLiteral("@DirectorySyncTicketObjectId")).setValue(objectId);
    command.execute();
}

// A Result still null at the last read maps to TimedOut, and 0 is success. Any other value fails:
// for example, Result 5 gives SyncFailed with result 5 and the row's ResultString.
DirSyncOutcome outcomeOf(const TicketRow& row)
{
    if (row.result.isNull())
        return {DirSyncOutcome::Status::TimedOut, 0, {}};
    const int result = row.result.toInt();
    if (result == 0)
        return {DirSyncOutcome::Status::Done, 0, row.resultString};
    return {DirSyncOutcome::Status::SyncFailed, result, row.resultString};
}

} // namespace

DirSyncOutcome waitForDirectorySync(const QString& ticket, const db::Connection& conn, const QString& tag,
                                    Tracing tracing, MissingTicket missing)
{
    Routine routine(tag, ErrorForm::Bounded, tracing);
    QString lastFailure;
    // The handler only keeps the failure text for the outcome and returns false, so the standard
    // handler still logs and counts the failure.
    routine.setSpecialHandler([&](const Failure& failure) {
        lastFailure = failure.description();
        return false;
    });

    // Starts as ReadFailed so that a body left through the error bound before any read succeeded
    // returns that status.
    DirSyncOutcome outcome{DirSyncOutcome::Status::ReadFailed, 0, {}};
    routine.run([&] {
        std::optional<TicketRow> row;
        for (int read = 1;; ++read) {
            // Outside debug mode a failed read makes step return false at once. In debug mode the
            // read is retried until it succeeds or the bound forces an exit.
            if (!routine.step([&] { row = readTicket(ticket, conn); })) {
                outcome.resultString = lastFailure;
                return;
            }
            // With ReadOn, a missing row is treated like a pending result and the loop reads
            // again.
            if (!row && missing == MissingTicket::EndsTheWait) {
                routine.log().log(QStringLiteral("The directory sync ticket was not found in the DirectorySyncTicket "
                                                 "table.  Check to make sure the Directory was updated with the new "
                                                 "changes."),
                                  LogLevel::Warning, tag);
                outcome = {DirSyncOutcome::Status::NotFound, 0, {}};
                return;
            }
            // Stops as soon as a result exists, or after the eleventh read even if it found no row
            // or a null result. The check comes before the sleep, so no sleep follows the last
            // read.
            if ((row && !row->result.isNull()) || read == maxReads)
                break;
            platform::Clock::instance().sleep(sleepBetweenReadsMs);
        }

        // A row that never appeared is a synchronisation that never answered.
        outcome = row ? outcomeOf(*row) : DirSyncOutcome{DirSyncOutcome::Status::TimedOut, 0, {}};
        if (outcome.status == DirSyncOutcome::Status::TimedOut)
            routine.log().log(QStringLiteral("Directory sync was not completed within the required time frame.  "
                                             "Check to make sure the KvSqlChangeWriter service is running."),
                              LogLevel::Warning, tag);
        else if (outcome.status == DirSyncOutcome::Status::SyncFailed)
            routine.log().log(QStringLiteral("Directory Sync error.  Result = %1 :%2")
                                  .arg(outcome.result)
                                  .arg(outcome.resultString),
                              LogLevel::Error, tag);
        // Deletes only a row that the last read found. A failure here is logged by the routine but
        // leaves the outcome already set unchanged.
        if (row)
            routine.step([&] { deleteTicketRow(row->objectId, conn); });
    });
    return outcome;
}

} // namespace talvo
