/*
 * Runs the change writer's statements on DirectorySyncTicket through the given SqliteDatabase,
 * binding tickets as values. rowsOf reads back the object id and timestamp that insert writes, so
 * rows taken away with deleteRowsOf can be written again as they were.
 */
#include "server/sync/TicketRows.h"

#include "server/embedded/SqliteDatabase.h"

namespace talvo::server {

QStringList TicketRows::tickets()
{
    return ticketsWhere(QStringLiteral("Ticket IS NOT NULL"));
}

QStringList TicketRows::pendingTickets()
{
    return ticketsWhere(QStringLiteral("Ticket IS NOT NULL AND Result IS NULL"));
}

// The condition is spliced into the text, so only the fixed conditions of tickets and
// pendingTickets belong here. GROUP BY lists each ticket once, and MIN(rowid) orders it by its
// first row: rows written for A, B, A give A, B.
QStringList TicketRows::ticketsWhere(const QString& condition)
{
    QStringList tickets;
    const db::ResultSet rows = m_database.execute(
        QStringLiteral("SELECT Ticket FROM DirectorySyncTicket WHERE %1 GROUP BY Ticket ORDER BY MIN(rowid)")
            .arg(condition));
    for (const QList<QVariant>& row : rows.rows)
        tickets.append(row.first().toString());
    return tickets;
}

QList<TicketRow> TicketRows::rowsOf(const QString& ticket)
{
    QList<TicketRow> rows;
    const db::ResultSet found = m_database.execute(
        QStringLiteral("SELECT DirectorySyncTicketObjectId, Timestamp FROM DirectorySyncTicket WHERE Ticket = ? "
                       "ORDER BY rowid"),
        {ticket});
    for (const QList<QVariant>& row : found.rows)
        rows.append({row.at(0).toString(), ticket, row.at(1)});
    return rows;
}

void TicketRows::insert(const TicketRow& row)
{
    m_database.execute(QStringLiteral("INSERT INTO DirectorySyncTicket "
                                      "(DirectorySyncTicketObjectId, Ticket, Timestamp) VALUES (?, ?, ?)"),
                       {row.objectId, row.ticket, row.timestamp});
}

void TicketRows::insertDuplicate(const QString& ticket)
{
    // Only Ticket is set; the other columns take the table's defaults.
    m_database.execute(QStringLiteral("INSERT INTO DirectorySyncTicket (Ticket) VALUES (?)"), {ticket});
}

void TicketRows::deleteRowsOf(const QString& ticket)
{
    m_database.execute(QStringLiteral("DELETE FROM DirectorySyncTicket WHERE Ticket = ?"), {ticket});
}

void TicketRows::complete(const QString& ticket, int result, const std::optional<QString>& resultString)
{
    // Every row with the ticket is updated, duplicates included. A missing text binds a null
    // QVariant, so ResultString becomes Null.
    m_database.execute(QStringLiteral("UPDATE DirectorySyncTicket SET Result = ?, ResultString = ? WHERE Ticket = ?"),
                       {result, resultString ? QVariant(*resultString) : QVariant(), ticket});
}

} // namespace talvo::server
