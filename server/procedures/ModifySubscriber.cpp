#include "server/procedures/DirectorySyncTicket.h"
#include "server/procedures/GlobalSubscriberRefresh.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/RowLookup.h"

namespace talvo::server {
namespace {

// Hands a subscriber whose Subscriber row was saved already to directory
// synchronisation, and brings the dialing domain's row of it up to date.
const ProcedureRegistration modifySubscriber{{
    QStringLiteral("sp_ModifySubscriber"),
    {
        {QStringLiteral("@SubscriberObjectId"), SqlType::uniqueIdentifier(), std::nullopt},
        directorySyncParameter,
        directorySyncTicketParameter,
    },
    [](ProcedureCall& call) {
        const QVariant subscriberId = call.argument(QStringLiteral("@SubscriberObjectId"));
        requireRow(call.database(), QStringLiteral("SELECT 1 FROM Subscriber WHERE SubscriberObjectId = ?"),
                   {subscriberId},
                   QStringLiteral("There is no subscriber with the id %1.").arg(subscriberId.toString()));
        refreshGlobalSubscriber(call.database(), subscriberId);
        writeDirectorySyncTicket(call, subscriberId);
        return db::ResultSet{};
    },
}};

} // namespace
} // namespace talvo::server
