#include "server/procedures/DirectorySyncTicket.h"

#include "server/embedded/SqliteDatabase.h"

namespace talvo::server {

void writeDirectorySyncTicket(ProcedureCall& call)
{
    const QVariant ticket = call.argument(directorySyncTicketParameter.name);
    if (!call.argument(directorySyncParameter.name).toBool() || ticket.isNull())
        return;
    call.database().execute(QStringLiteral("INSERT INTO DirectorySyncTicket (Ticket) VALUES (?)"), {ticket});
}

} // namespace talvo::server
