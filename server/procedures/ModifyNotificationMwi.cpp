/*
 * Registers sp_ModifyNotificationMwi, which updates the NotificationMwi row with the given id from
 * its optional settings and skips those passed as Null.
 */
#include "server/embedded/CommandError.h"
#include "server/procedures/ArgumentColumns.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/RowWrites.h"

namespace talvo::server {
namespace {

// Each setting defaults to Null, so a caller passes only the settings it changes.
const QList<ParameterDeclaration> indicatorSettings = {
    {QStringLiteral("@MwiExtension"), SqlType::nvarchar(40), sqlNull},
    {QStringLiteral("@MwiOn"), SqlType::bit(), sqlNull},
    {QStringLiteral("@MwiUpdateDisplay"), SqlType::bit(), sqlNull},
    {QStringLiteral("@MwiMediaTypes"), SqlType::integer(), sqlNull},
    {QStringLiteral("@MwiMessageTypes"), SqlType::integer(), sqlNull},
    {QStringLiteral("@MwiPortNumber"), SqlType::integer(), sqlNull},
};

// Changes a message-waiting indicator; Null leaves a setting as it is.
db::ResultSet modifyNotificationMwi(ProcedureCall& call)
{
    const QVariant indicatorId = call.argument(QStringLiteral("@NotificationMwiObjectId"));
    // The row is matched on the indicator's own id.
    RowUpdate update(QStringLiteral("NotificationMwi"), {{QStringLiteral("NotificationMwiObjectId"), indicatorId}});
    applySettings(update, call, indicatorSettings);
    // Zero changed rows is taken to mean that no indicator has this id.
    if (update.run(call.database()) == 0)
        raiseCommandError(
            QStringLiteral("There is no message-waiting indicator with the id %1.").arg(indicatorId.toString()));
    return {};
}

const ProcedureRegistration modifyNotificationMwiProcedure{{
    QStringLiteral("sp_ModifyNotificationMwi"),
    QList<ParameterDeclaration>{
        {QStringLiteral("@NotificationMwiObjectId"), SqlType::uniqueIdentifier(), std::nullopt}} +
        indicatorSettings,
    &modifyNotificationMwi,
}};

} // namespace
} // namespace talvo::server
