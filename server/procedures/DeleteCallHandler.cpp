/*
 * Registers sp_DeleteCallHandler, which checks that the handler exists and is not primary, then
 * deletes it through deleteCallHandler with its caller-input keys, greetings, contact rules and
 * extensions.
 */
#include "server/embedded/CommandError.h"
#include "server/procedures/CallHandlerContents.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/RowLookup.h"

namespace talvo::server {
namespace {

// Deletes a call handler that is no subscriber's primary one; a primary handler goes
// only with its subscriber.
const ProcedureRegistration deleteCallHandlerProcedure{{
    QStringLiteral("sp_DeleteCallHandler"),
    {{QStringLiteral("@CallHandlerObjectId"), SqlType::uniqueIdentifier(), std::nullopt}},
    [](ProcedureCall& call) {
        const QVariant callHandlerId = call.argument(QStringLiteral("@CallHandlerObjectId"));
        // requireRow raises an error for an unknown id, so nothing is deleted.
        const QList<QVariant> callHandler = requireRow(
            call.database(), QStringLiteral("SELECT IsPrimary FROM CallHandler WHERE CallHandlerObjectId = ?"),
            {callHandlerId}, QStringLiteral("There is no call handler with the id %1.").arg(callHandlerId.toString()));
        // Both checks run before any delete, so a refused call leaves every row as it was.
        if (callHandler.first().toBool())
            raiseCommandError(QStringLiteral("The call handler %1 is a subscriber's primary call handler.")
                                  .arg(callHandlerId.toString()));
        deleteCallHandler(call.database(), callHandlerId);
        // The procedure answers with an empty ResultSet.
        return db::ResultSet{};
    },
}};

} // namespace
} // namespace talvo::server
