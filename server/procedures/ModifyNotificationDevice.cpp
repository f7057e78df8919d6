/*
 * Registers sp_ModifyNotificationDevice. It checks that the subscriber exists, then updates the
 * NotificationDevice row keyed by the subscriber and the alias. When no row matches, it inserts a
 * bare row carrying only the key columns and runs the same update again to fill in the settings.
 */
#include "server/embedded/CommandError.h"
#include "server/procedures/ArgumentColumns.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/RowLookup.h"
#include "server/procedures/RowWrites.h"

namespace talvo::server {
namespace {

// Each setting defaults to Null, so an omitted setting leaves its column as it is.
const QList<ParameterDeclaration> deviceSettings = {
    {QStringLiteral("@DlvdeviceActive"), SqlType::bit(), sqlNull},
    {QStringLiteral("@DlvdeviceAfterDialDigits"), SqlType::nvarchar(64), sqlNull},
    {QStringLiteral("@DlvdeviceBusyRetryInterval"), SqlType::integer(), sqlNull},
    {QStringLiteral("@DlvdeviceConversation"), SqlType::nvarchar(64), sqlNull},
    {QStringLiteral("@DlvdeviceType"), SqlType::integer(), sqlNull},
    {QStringLiteral("@DlvdeviceDialDelay"), SqlType::integer(), sqlNull},
    {QStringLiteral("@DlvdeviceMaxBody"), SqlType::integer(), sqlNull},
    {QStringLiteral("@DlvdeviceMaxSubject"), SqlType::integer(), sqlNull},
    {QStringLiteral("@DlvdevicePhoneNumber"), SqlType::nvarchar(64), sqlNull},
    {QStringLiteral("@DlvdeviceRetriesOnBusy"), SqlType::integer(), sqlNull},
    {QStringLiteral("@DlvdeviceRetriesOnRna"), SqlType::integer(), sqlNull},
    {QStringLiteral("@DlvdeviceRingsToWait"), SqlType::integer(), sqlNull},
    {QStringLiteral("@DlvdeviceRnaRetryInterval"), SqlType::integer(), sqlNull},
    {QStringLiteral("@DlvdeviceSendCount"), SqlType::integer(), sqlNull},
    {QStringLiteral("@DlvdeviceSmtpAddress"), SqlType::nvarchar(256), sqlNull},
    {QStringLiteral("@DlvdeviceWaitConnect"), SqlType::integer(), sqlNull},
    {QStringLiteral("@SwitchId"), SqlType::integer(), sqlNull},
    {QStringLiteral("@DlvdeviceStaticText"), SqlType::nvarchar(512), sqlNull},
    {QStringLiteral("@MobilityActive"), SqlType::bit(), sqlNull},
};

// Changes the notification device of that alias of a subscriber, making it when the
// subscriber has none of that alias; Null leaves a setting as it is.
db::ResultSet modifyNotificationDevice(ProcedureCall& call)
{
    SqliteDatabase& database = call.database();
    const QVariant alias = call.argument(QStringLiteral("@Alias"));
    const QVariant subscriberId = call.argument(QStringLiteral("@ParentObjectId"));
    // This check is needed because a missing device is created rather than reported; without it, a
    // device row would be made for an id that matches no subscriber.
    if (!rowExists(database, QStringLiteral("SELECT 1 FROM Subscriber WHERE SubscriberObjectId = ?"), {subscriberId}))
        raiseCommandError(QStringLiteral("There is no subscriber with the id %1.").arg(subscriberId.toString()));

    // The key columns are used twice: as the update's match and as the only values of a newly
    // inserted row.
    const QList<ColumnValue> device = {{QStringLiteral("ParentObjectId"), subscriberId},
                                       {QStringLiteral("Alias"), alias}};
    RowUpdate update(QStringLiteral("NotificationDevice"), device);
    applySettings(update, call, deviceSettings);
    // Zero changed rows means that no device of this alias exists yet, so the row is created
    // first.
    if (update.run(database) == 0) {
        // The new row holds only ParentObjectId and Alias; every other column takes its table
        // default until the second run fills it.
        insertRow(database, QStringLiteral("NotificationDevice"), device);
        // The second run applies the given settings to the new row; its count is not checked.
        update.run(database);
    }
    return {};
}

// The two key parameters come first, followed by every device setting.
const ProcedureRegistration modifyNotificationDeviceProcedure{{
    QStringLiteral("sp_ModifyNotificationDevice"),
    QList<ParameterDeclaration>{
        {QStringLiteral("@Alias"), SqlType::nvarchar(64), std::nullopt},
        {QStringLiteral("@ParentObjectId"), SqlType::uniqueIdentifier(), std::nullopt},
    } + deviceSettings,
    &modifyNotificationDevice,
}};

} // namespace
} // namespace talvo::server
