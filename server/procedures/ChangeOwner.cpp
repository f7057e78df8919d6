/*
 * Registers sp_ChangeOwner, which hands the Administrator role of the previous owner to the new
 * owner through handOverRole, over the object kinds listed in ownership. Only the previous owner
 * is required; the new owner and its type default to Null and are passed on as they stand.
 */
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/RoleHandOver.h"

namespace talvo::server {
namespace {

// Before a subscriber goes, the objects it administers get the owner the administrator
// chose.
const Role ownership{
    QStringLiteral("Administrator"),
    0,
    {
        nonPrimaryCallHandlers,
        interviewHandlers,
        {QStringLiteral("SystemDList"), QStringLiteral("SystemDListObjectId"), {}, 7, 2},
        {QStringLiteral("NameLookupHandler"), QStringLiteral("NameLookupHandlerObjectId"), {}, 6, 6},
    },
};

const ProcedureRegistration changeOwner{{
    QStringLiteral("sp_ChangeOwner"),
    {
        {QStringLiteral("@PrevOwnerObjectId"), SqlType::uniqueIdentifier(), std::nullopt},
        {QStringLiteral("@NewOwnerObjectId"), SqlType::uniqueIdentifier(), sqlNull},
        {QStringLiteral("@NewOwnerObjectIdType"), SqlType::integer(), sqlNull},
    },
    [](ProcedureCall& call) {
        // The procedure answers with whatever result handOverRole returns.
        return handOverRole(call.database(), ownership, call.argument(QStringLiteral("@PrevOwnerObjectId")),
                            call.argument(QStringLiteral("@NewOwnerObjectId")),
                            call.argument(QStringLiteral("@NewOwnerObjectIdType")));
    },
}};

} // namespace
} // namespace talvo::server
