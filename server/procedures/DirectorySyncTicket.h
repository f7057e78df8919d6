#pragma once

#include "server/procedures/Procedure.h"

namespace talvo::server {

// The two parameters of every procedure that hands a change to directory
// synchronisation.
inline const ParameterDeclaration directorySyncParameter{QStringLiteral("@DirectorySync"), SqlType::bit(), QVariant(0)};
inline const ParameterDeclaration directorySyncTicketParameter{QStringLiteral("@DirectorySyncTicket"),
                                                               SqlType::uniqueIdentifier(), sqlNull};

// Writes the ticket row of the call when the caller asked for synchronisation
// (@DirectorySync 1 and a ticket). The row joins the caller's transaction and stays
// pending (Result Null) until the change writer completes it, which writes the
// directory's user of the subscriber whose change the call made, when it names one.
void writeDirectorySyncTicket(ProcedureCall& call, const QVariant& changedSubscriber = {});

} // namespace talvo::server
