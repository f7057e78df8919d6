/*
 * Writes the directory-sync ticket row a procedure call asks for and notes which subscriber the
 * ticket concerns.
 */
#include "server/procedures/DirectorySyncTicket.h"

#include "server/embedded/SqliteDatabase.h"
#include "server/sync/DirectoryLink.h"

namespace talvo::server {

void writeDirectorySyncTicket(ProcedureCall& call, const QVariant& changedSubscriber)
{
    const QVariant ticket = call.argument(directorySyncTicketParameter.name);
    // Both are needed: with @DirectorySync at its default 0, or no ticket, nothing is written.
    if (!call.argument(directorySyncParameter.name).toBool() || ticket.isNull())
        return;
    call.database().execute(QStringLiteral("INSERT INTO DirectorySyncTicket (Ticket) VALUES (?)"), {ticket});
    // Calls with no subscriber write only the row; otherwise ticket and subscriber are noted as
    // text.
    if (!changedSubscriber.isNull())
        noteTicketSubscriber(ticket.toString(), changedSubscriber.toString());
}

} // namespace talvo::server
