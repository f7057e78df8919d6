#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace talvo::server {

class SqliteDatabase;

// One row of DirectorySyncTicket as the change writer keeps it while it hides the row.
struct TicketRow {
    QString objectId;
    QString ticket;
    QVariant timestamp;
};

// The change writer's statements on DirectorySyncTicket. Tickets are canonical GUID text.
class TicketRows {
public:
    explicit TicketRows(SqliteDatabase& database) : m_database(database) {}

    // Every ticket that has a row, pending or not, in the order the rows were written.
    QStringList tickets();
    // The tickets of rows whose Result is Null, in the order the rows were written.
    QStringList pendingTickets();

    QList<TicketRow> rowsOf(const QString& ticket);
    void insert(const TicketRow& row);
    // A second pending row with the ticket.
    void insertDuplicate(const QString& ticket);
    void deleteRowsOf(const QString& ticket);
    void complete(const QString& ticket, int result, const std::optional<QString>& resultString);

private:
    QStringList ticketsWhere(const QString& condition);

    SqliteDatabase& m_database;
};

} // namespace talvo::server
