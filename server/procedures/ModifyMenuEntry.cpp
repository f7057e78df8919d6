/*
 * Registers sp_ModifyMenuEntry, which updates the MenuEntry row keyed by the call handler and the
 * key's alias. It changes the Locked flag and the key's action, and skips any value passed as
 * Null.
 */
#include "server/embedded/CommandError.h"
#include "server/procedures/ArgumentColumns.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/RowWrites.h"

namespace talvo::server {
namespace {

// The four MenuEntry columns that applyAction fills from the action parameters.
const ActionColumns keyAction{QStringLiteral("Action"), QStringLiteral("ConversationName"),
                              QStringLiteral("DestinationObjectId"), QStringLiteral("DestinationObjectIdType")};

// Changes the caller-input key of that alias of a call handler; Null leaves a setting as
// it is.
db::ResultSet modifyMenuEntry(ProcedureCall& call)
{
    const QVariant alias = call.argument(QStringLiteral("@Alias"));
    const QVariant callHandlerId = call.argument(QStringLiteral("@ParentObjectId"));
    // The row is matched on both ParentObjectId and Alias, so the same alias under another handler
    // is not touched.
    RowUpdate update(QStringLiteral("MenuEntry"),
                     {{QStringLiteral("ParentObjectId"), callHandlerId}, {QStringLiteral("Alias"), alias}});
    // Locked changes only when @Locked is given.
    update.setUnlessNull(QStringLiteral("Locked"), call.argument(QStringLiteral("@Locked")));
    // The key's action is added to the same update, so it changes in the same statement as Locked.
    applyAction(update, call, keyAction);
    // Zero changed rows means that the handler has no key of this alias; both the missing-handler
    // and missing-key cases give this message.
    if (update.run(call.database()) == 0)
        raiseCommandError(QStringLiteral("The call handler %1 has no caller-input key '%2'.")
                              .arg(callHandlerId.toString(), alias.toString()));
    return {};
}

// Aliases are limited to eight characters; the action parameters come after the three fixed ones.
const ProcedureRegistration modifyMenuEntryProcedure{{
    QStringLiteral("sp_ModifyMenuEntry"),
    QList<ParameterDeclaration>{
        {QStringLiteral("@Alias"), SqlType::nvarchar(8), std::nullopt},
        {QStringLiteral("@ParentObjectId"), SqlType::uniqueIdentifier(), std::nullopt},
        {QStringLiteral("@Locked"), SqlType::bit(), sqlNull},
    } + actionParameters(keyAction),
    &modifyMenuEntry,
}};

} // namespace
} // namespace talvo::server
