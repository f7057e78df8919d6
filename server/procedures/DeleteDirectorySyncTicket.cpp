#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/ProcedureCatalog.h"

namespace talvo::server {
namespace {

// A waiting caller removes the ticket row it has read.
const ProcedureRegistration deleteDirectorySyncTicket{{
    QStringLiteral("sp_DeleteDirectorySyncTicket"),
    {{QStringLiteral("@DirectorySyncTicketObjectId"), SqlType::uniqueIdentifier(), std::nullopt}},
    [](ProcedureCall& call) {
        call.database().execute(QStringLiteral("DELETE FROM DirectorySyncTicket WHERE DirectorySyncTicketObjectId = ?"),
                                {call.argument(QStringLiteral("@DirectorySyncTicketObjectId"))});
        return db::ResultSet{};
    },
}};

} // namespace
} // namespace talvo::server
