/*
 * Registers sp_ModifyContactRule, which updates TimeExpires on the ContactRule row keyed by the
 * call handler and the alias.
 */
#include "server/embedded/CommandError.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/RowWrites.h"

namespace talvo::server {
namespace {

// Sets when the contact rule of that alias of a call handler expires; Null makes it
// never expire.
db::ResultSet modifyContactRule(ProcedureCall& call)
{
    const QVariant alias = call.argument(QStringLiteral("@Alias"));
    const QVariant callHandlerId = call.argument(QStringLiteral("@ParentObjectId"));
    // The row is matched on both ParentObjectId and Alias. set is used rather than setUnlessNull,
    // so a Null argument writes Null into the column.
    const int changed = RowUpdate(QStringLiteral("ContactRule"),
                                  {{QStringLiteral("ParentObjectId"), callHandlerId}, {QStringLiteral("Alias"), alias}})
                            .set(QStringLiteral("TimeExpires"), call.argument(QStringLiteral("@TimeExpires")))
                            .run(call.database());
    // Zero changed rows means that the handler has no rule of this alias, or that the handler does
    // not exist; both cases give the same message.
    if (changed == 0)
        raiseCommandError(QStringLiteral("The call handler %1 has no contact rule '%2'.")
                              .arg(callHandlerId.toString(), alias.toString()));
    return {};
}

// @TimeExpires defaults to Null, so a call that omits it clears the expiry.
const ProcedureRegistration modifyContactRuleProcedure{{
    QStringLiteral("sp_ModifyContactRule"),
    {
        {QStringLiteral("@Alias"), SqlType::nvarchar(64), std::nullopt},
        {QStringLiteral("@ParentObjectId"), SqlType::uniqueIdentifier(), std::nullopt},
        {QStringLiteral("@TimeExpires"), SqlType::dateTime(), sqlNull},
    },
    &modifyContactRule,
}};

} // namespace
} // namespace talvo::server
