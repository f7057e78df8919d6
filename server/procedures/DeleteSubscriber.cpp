#include "server/procedures/DirectorySyncTicket.h"
#include "server/procedures/ForceRemoveParameter.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/SubscriberRemoval.h"

namespace talvo::server {
namespace {

// Removes a subscriber with everything it owns. No subscriber needs @ForceRemove here:
// the flag is accepted because callers send it.
const ProcedureRegistration deleteSubscriber{{
    QStringLiteral("sp_DeleteSubscriber"),
    {
        {QStringLiteral("@SubscriberObjectId"), SqlType::uniqueIdentifier(), std::nullopt},
        directorySyncParameter,
        directorySyncTicketParameter,
        forceRemoveParameter,
    },
    [](ProcedureCall& call) {
        removeSubscriber(call.database(), call.argument(QStringLiteral("@SubscriberObjectId")));
        writeDirectorySyncTicket(call, call.argument(QStringLiteral("@SubscriberObjectId")));
        return db::ResultSet{};
    },
}};

} // namespace
} // namespace talvo::server
