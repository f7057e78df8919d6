/*
 * Finds the sync tickets a SQL statement reads. A cheap substring test drops statements that never
 * mention DirectorySyncTicket. The rest are tokenized, and they must begin with SELECT and name
 * the table as a name token. Then every string literal and bound value that parses as a GUID is
 * gathered, in canonical text.
 */
#include "server/sync/TicketRead.h"

#include "platform/database/Guid.h"
#include "server/dialect/Dialect.h"
#include "server/dialect/SqlTokens.h"

namespace talvo::server {
namespace {

const QString ticketTable = QStringLiteral("DirectorySyncTicket");

bool readsTicketTable(const SqlTokens& tokens)
{
    // An INSERT, UPDATE or DELETE that names the table does not count as a read.
    if (!tokens.isWord(tokens.first(), u"SELECT"))
        return false;
    for (qsizetype at = tokens.first(); at >= 0; at = tokens.next(at))
        if (tokens.isName(at) && tokens[at].value.compare(ticketTable, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void addIfGuid(QSet<QString>& tickets, const QString& text)
{
    if (const std::optional<QString> guid = db::canonicalGuidText(text))
        tickets.insert(*guid);
}

} // namespace

std::optional<QSet<QString>> ticketsReadBy(const QString& statement, const QList<QVariant>& values)
{
    // Most statements never name the table; they need no tokens.
    if (!statement.contains(ticketTable, Qt::CaseInsensitive))
        return std::nullopt;
    const SqlTokens tokens(statement);
    if (!readsTicketTable(tokens))
        return std::nullopt;

    // A read that carries no GUID gives an empty set, not nullopt.
    QSet<QString> tickets;
    for (qsizetype at = tokens.first(); at >= 0; at = tokens.next(at))
        if (tokens[at].kind == TokenKind::String)
            addIfGuid(tickets, tokens[at].value);
    for (const QVariant& value : values)
        addIfGuid(tickets, value.toString());
    return tickets;
}

} // namespace talvo::server
