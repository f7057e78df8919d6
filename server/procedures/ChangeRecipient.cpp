/*
 * Registers sp_changeRecipient, which hands the Recipient role over with the same handOverRole as
 * sp_ChangeOwner, but over non-primary call handlers and interview handlers only.
 */
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/RoleHandOver.h"

namespace talvo::server {
namespace {

// Before a subscriber goes, the handlers whose messages it receives get the recipient
// the administrator chose.
const Role reception{QStringLiteral("Recipient"), 4, {nonPrimaryCallHandlers, interviewHandlers}};

// Only @PrevRecipientObjectId is required; an omitted new recipient reaches handOverRole as Null
// together with a Null type.
const ProcedureRegistration changeRecipient{{
    QStringLiteral("sp_changeRecipient"),
    {
        {QStringLiteral("@PrevRecipientObjectId"), SqlType::uniqueIdentifier(), std::nullopt},
        {QStringLiteral("@NewRecipientObjectId"), SqlType::uniqueIdentifier(), sqlNull},
        {QStringLiteral("@NewRecipientObjectIdType"), SqlType::integer(), sqlNull},
    },
    [](ProcedureCall& call) {
        return handOverRole(call.database(), reception, call.argument(QStringLiteral("@PrevRecipientObjectId")),
                            call.argument(QStringLiteral("@NewRecipientObjectId")),
                            call.argument(QStringLiteral("@NewRecipientObjectIdType")));
    },
}};

} // namespace
} // namespace talvo::server
