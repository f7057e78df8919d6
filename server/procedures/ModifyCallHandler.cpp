/*
 * Registers sp_ModifyCallhandler, which builds one RowUpdate of the CallHandler row from the
 * optional arguments and runs it. Settings that are passed as Null are left out of the update.
 */
#include "server/embedded/CommandError.h"
#include "server/procedures/ArgumentColumns.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/RowLookup.h"
#include "server/procedures/RowWrites.h"

namespace talvo::server {
namespace {

// Each setting defaults to Null, so a caller names only the settings it changes.
const QList<ParameterDeclaration> messageSettings = {
    {QStringLiteral("@EditMsg"), SqlType::bit(), sqlNull},
    {QStringLiteral("@MaxMsgLen"), SqlType::integer(), sqlNull},
    {QStringLiteral("@OneKeyDelay"), SqlType::integer(), sqlNull},
    {QStringLiteral("@SendUrgentMsg"), SqlType::integer(), sqlNull},
};

// The schedule is given by its display name and resolved to its id in scheduleOf.
const ParameterDeclaration scheduleName{QStringLiteral("@ScheduleObjectName"), SqlType::nvarchar(128), sqlNull};

// The four CallHandler columns of the after-message action: action, conversation, object id and
// object type.
const ActionColumns afterMessageAction{QStringLiteral("AfterMessageAction"), QStringLiteral("AfterMessageConversation"),
                                       QStringLiteral("AfterMessageObjectId"),
                                       QStringLiteral("AfterMessageObjectIdType")};

// The schedule named in the call, or Null when none is named.
QVariant scheduleOf(ProcedureCall& call)
{
    const QVariant name = call.argument(scheduleName.name);
    // A Null result is then skipped by setUnlessNull, so the handler keeps its schedule.
    if (name.isNull())
        return {};
    // An unknown name fails the call; when several schedules share the name, the first row the
    // query yields is used.
    return requireRow(call.database(), QStringLiteral("SELECT ScheduleObjectId FROM Schedule WHERE DisplayName = ?"),
                      {name}, QStringLiteral("There is no schedule named '%1'.").arg(name.toString()))
        .first();
}

// Changes a call handler's message settings, its schedule (given by name) and its
// after-message action; Null leaves a setting as it is.
db::ResultSet modifyCallHandler(ProcedureCall& call)
{
    const QVariant callHandlerId = call.argument(QStringLiteral("@CallhandlerObjectId"));
    // The update is keyed on the handler's id alone.
    RowUpdate update(QStringLiteral("CallHandler"), {{QStringLiteral("CallHandlerObjectId"), callHandlerId}});
    applySettings(update, call, messageSettings);
    // The schedule is resolved before the update runs, so an unknown name fails the call without
    // changing the handler.
    update.setUnlessNull(QStringLiteral("ScheduleObjectId"), scheduleOf(call));
    applyAction(update, call, afterMessageAction);
    // Zero changed rows is taken to mean that no handler has this id.
    if (update.run(call.database()) == 0)
        raiseCommandError(QStringLiteral("There is no call handler with the id %1.").arg(callHandlerId.toString()));
    return {};
}

// The parameters are, in order: the required id, the message settings, the schedule name, and the
// parameters of the after-message action.
const ProcedureRegistration modifyCallHandlerProcedure{{
    QStringLiteral("sp_ModifyCallhandler"),
    QList<ParameterDeclaration>{{QStringLiteral("@CallhandlerObjectId"), SqlType::uniqueIdentifier(), std::nullopt}} +
        messageSettings + QList<ParameterDeclaration>{scheduleName} + actionParameters(afterMessageAction),
    &modifyCallHandler,
}};

} // namespace
} // namespace talvo::server
