/*
 * Implements sp_CreateSubscriber, which makes a subscriber from a named template. createSubscriber
 * refuses a taken alias, reads the template, settles the location and adds the extension before it
 * inserts the Subscriber row. Then it copies the template's call handler and its contents as the
 * primary handler, copies notification settings, refreshes the global subscriber row and writes
 * the directory-sync ticket. A missing template, location or handler raises a command error, and
 * the call answers with the new vw_Subscriber row unless ReturnsNoResultSet is on.
 */
#include "platform/database/Guid.h"
#include "server/embedded/CommandError.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/CallHandlerContents.h"
#include "server/procedures/DirectorySyncTicket.h"
#include "server/procedures/Extensions.h"
#include "server/procedures/GlobalSubscriberRefresh.h"
#include "server/procedures/NotificationTables.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/RowLookup.h"
#include "server/procedures/RowWrites.h"
#include "server/procedures/ServerControls.h"

namespace talvo::server {
namespace {

// Written as the type beside the new subscriber's id: for its extension and for its handler's
// administrator and recipient.
constexpr int subscriberObjectType = 1;

// Parameters written as they come to the new subscriber's column of the same name.
const QStringList subscriberColumnParameters = {
    QStringLiteral("Alias"),
    QStringLiteral("FirstName"),
    QStringLiteral("LastName"),
    QStringLiteral("DisplayName"),
    QStringLiteral("SubscriberType"),
    QStringLiteral("Undeletable"),
    QStringLiteral("SmtpAddress"),
    QStringLiteral("MailboxDn"),
    QStringLiteral("AddrType"),
    QStringLiteral("DirectoryId"),
    QStringLiteral("Uid"),
    QStringLiteral("AddressByExtension"),
    QStringLiteral("ExitAction"),
    QStringLiteral("ExitConversation"),
    QStringLiteral("ExitObjectId"),
    QStringLiteral("ExitObjectIdType"),
    QStringLiteral("RemoteAddress"),
    QStringLiteral("RemoteNodeId"),
    QStringLiteral("LegacyMailbox"),
};

// The ids the new subscriber is made with.
struct NewSubscriber {
    // Each NewSubscriber gets fresh GUID text for itself and its primary handler when it is built;
    // the location is set afterwards.
    QVariant id = db::newGuidText();
    QVariant callHandlerId = db::newGuidText();
    QVariant locationId;
};

// What a new subscriber takes from its template.
struct SubscriberTemplate {
    QVariant id;
    // The template's own call handler, copied to make the subscriber's primary handler.
    QVariant callHandlerId;
    // Columns the Subscriber row takes from the template, added after the parameter columns.
    QList<ColumnValue> subscriberDefaults;
};

SubscriberTemplate templateNamed(SqliteDatabase& database, const QVariant& alias)
{
    // requireRow raises the given error when no template has the alias; the SELECT's column order
    // is what the indexes below read.
    const QList<QVariant> found = requireRow(
        database,
        QStringLiteral("SELECT SubscriberTemplateObjectId, CallHandlerObjectId, CosObjectId, SwitchId, "
                       "ListInDirectory, AddressMode, ConversationName FROM SubscriberTemplate WHERE Alias = ?"),
        {alias}, QStringLiteral("There is no subscriber template with the alias '%1'.").arg(alias.toString()));
    // Index 0 is the template id, 1 its call handler, 2 to 6 the five defaults under their column
    // names.
    return {found[0],
            found[1],
            {{QStringLiteral("CosObjectId"), found[2]},
             {QStringLiteral("SwitchId"), found[3]},
             {QStringLiteral("ListInDirectory"), found[4]},
             {QStringLiteral("AddressMode"), found[5]},
             {QStringLiteral("ConversationName"), found[6]}}};
}

// The location asked for, which must be one of this server's; else this server's
// primary location.
QVariant locationOf(SqliteDatabase& database, const QVariant& requested)
{
    // With no location asked for: the first GlobalLocation by rowid with no DestinationType whose
    // HomeServer is the '@ServerName' setup value.
    if (requested.isNull())
        return requireRow(database,
                          QStringLiteral("SELECT LocationObjectId FROM GlobalLocation WHERE DestinationType IS NULL "
                                         "AND HomeServer = (SELECT Value FROM TalvoSetupParameters "
                                         "WHERE Name = '@ServerName') ORDER BY rowid"),
                          {}, QStringLiteral("This server has no primary location."))
            .first();
    // An id that is not in vw_Location is refused rather than written.
    return requireRow(database, QStringLiteral("SELECT LocationObjectId FROM vw_Location WHERE LocationObjectId = ?"),
                      {requested}, QStringLiteral("There is no location %1 on this server.").arg(requested.toString()))
        .first();
}

void refuseAliasInUse(SqliteDatabase& database, const QVariant& alias)
{
    // Both tables are searched, so the alias is bound once for each "?".
    if (rowExists(database,
                  QStringLiteral("SELECT 1 FROM Subscriber WHERE Alias = ? UNION ALL "
                                 "SELECT 1 FROM GlobalSubscriber WHERE Alias = ?"),
                  {alias, alias}))
        raiseCommandError(QStringLiteral("The alias '%1' is already in use.").arg(alias.toString()));
}

// The primary call handler: a copy of the template's handler that belongs to the
// subscriber, with the template handler's caller-input keys, greetings and contact rules.
void addPrimaryCallHandler(ProcedureCall& call, const SubscriberTemplate& from, const NewSubscriber& subscriber)
{
    // The template handler's row is copied with these columns replaced; the copy becomes primary
    // and names the new subscriber as administrator and recipient.
    const int copied = copyRows(call.database(), QStringLiteral("CallHandler"),
                                {QStringLiteral("CallHandlerObjectId"), from.callHandlerId},
                                {{QStringLiteral("CallHandlerObjectId"), subscriber.callHandlerId},
                                 {QStringLiteral("Alias"), call.argument(QStringLiteral("@Alias"))},
                                 {QStringLiteral("TextName"), call.argument(QStringLiteral("@DisplayName"))},
                                 {QStringLiteral("IsPrimary"), true},
                                 {QStringLiteral("LocationObjectId"), subscriber.locationId},
                                 {QStringLiteral("AdministratorObjectId"), subscriber.id},
                                 {QStringLiteral("AdministratorObjectIdType"), subscriberObjectType},
                                 {QStringLiteral("RecipientObjectId"), subscriber.id},
                                 {QStringLiteral("RecipientObjectIdType"), subscriberObjectType}});
    // No row copied means the template's CallHandlerObjectId matches no call handler.
    if (copied == 0)
        raiseCommandError(QStringLiteral("The subscriber template '%1' has no call handler.")
                              .arg(call.argument(QStringLiteral("@templateAlias")).toString()));
    // The contents follow the handler row, taking the same rows the template handler has.
    copyCallHandlerContents(call.database(), from.callHandlerId, subscriber.callHandlerId);
}

// A new subscriber from a template, answered with its vw_Subscriber row. It is added to
// no public list: the import adds the template's default lists itself.
db::ResultSet createSubscriber(ProcedureCall& call)
{
    SqliteDatabase& database = call.database();
    // The alias is checked first, so a taken alias is refused before any read or write.
    refuseAliasInUse(database, call.argument(QStringLiteral("@Alias")));
    const SubscriberTemplate from = templateNamed(database, call.argument(QStringLiteral("@templateAlias")));
    NewSubscriber subscriber;
    // Settled before the insert, since both the Subscriber row and the handler copy write it.
    subscriber.locationId = locationOf(database, call.argument(QStringLiteral("@LocationObjectId")));
    // The extension is added under the new id and type 1 before any row is inserted.
    addExtension(database, call.argument(QStringLiteral("@DtmfAccessId")), subscriber.id, subscriberObjectType, true);

    // Its own id, location and handler id come first; the handler row itself is copied later under
    // that id.
    QList<ColumnValue> row = {{QStringLiteral("SubscriberObjectId"), subscriber.id},
                              {QStringLiteral("LocationObjectId"), subscriber.locationId},
                              {QStringLiteral("CallHandlerObjectId"), subscriber.callHandlerId}};
    // Each listed parameter goes to the column of its name, Null included: @FirstName writes
    // FirstName.
    for (const QString& column : subscriberColumnParameters)
        row.append({column, call.argument(QLatin1Char('@') + column)});
    // 3 id columns, 19 parameter columns and 5 template columns: 27 columns in all.
    insertRow(database, QStringLiteral("Subscriber"), row + from.subscriberDefaults);

    // The Subscriber row already names the handler id, so the handler is copied after it.
    addPrimaryCallHandler(call, from, subscriber);
    copyNotificationSettings(database, from.id, subscriber.id);
    // The global row is refreshed once the Subscriber row and its handler exist; the ticket comes
    // last.
    refreshGlobalSubscriber(database, subscriber.id);
    writeDirectorySyncTicket(call, subscriber.id);

    // The ReturnsNoResultSet switch answers with an empty ResultSet instead of the row.
    if (call.isOn(ProcedureSwitch::ReturnsNoResultSet))
        return {};
    // Read back through the view, so the answer shows the row as the view presents it.
    return database.execute(QStringLiteral("SELECT * FROM vw_Subscriber WHERE SubscriberObjectId = ?"),
                            {subscriber.id});
}

// @Alias and @DtmfAccessId are required; the template defaults to "defaulttemplate",
// @SubscriberType to 1, @Undeletable to 0, and every other column parameter to Null.
const ProcedureRegistration createSubscriberProcedure{{
    QStringLiteral("sp_CreateSubscriber"),
    {
        {QStringLiteral("@Alias"), SqlType::nvarchar(64), std::nullopt},
        {QStringLiteral("@DtmfAccessId"), SqlType::nvarchar(40), std::nullopt},
        {QStringLiteral("@templateAlias"), SqlType::nvarchar(64), QStringLiteral("defaulttemplate")},
        {QStringLiteral("@FirstName"), SqlType::nvarchar(64), sqlNull},
        {QStringLiteral("@LastName"), SqlType::nvarchar(64), sqlNull},
        {QStringLiteral("@DisplayName"), SqlType::nvarchar(128), sqlNull},
        {QStringLiteral("@SubscriberType"), SqlType::integer(), 1},
        {QStringLiteral("@Undeletable"), SqlType::bit(), 0},
        {QStringLiteral("@SmtpAddress"), SqlType::nvarchar(256), sqlNull},
        {QStringLiteral("@MailboxDn"), SqlType::nvarchar(512), sqlNull},
        {QStringLiteral("@AddrType"), SqlType::nvarchar(16), sqlNull},
        // Stays Null until the change writer links the subscriber to its directory user.
        {QStringLiteral("@DirectoryId"), SqlType::nvarchar(64), sqlNull},
        {QStringLiteral("@Uid"), SqlType::nvarchar(64), sqlNull},
        {QStringLiteral("@AddressByExtension"), SqlType::integer(), sqlNull},
        {QStringLiteral("@LocationObjectId"), SqlType::uniqueIdentifier(), sqlNull},
        {QStringLiteral("@ExitAction"), SqlType::integer(), sqlNull},
        {QStringLiteral("@ExitConversation"), SqlType::nvarchar(64), sqlNull},
        {QStringLiteral("@ExitObjectId"), SqlType::uniqueIdentifier(), sqlNull},
        {QStringLiteral("@ExitObjectIdType"), SqlType::integer(), sqlNull},
        {QStringLiteral("@RemoteAddress"), SqlType::nvarchar(128), sqlNull},
        {QStringLiteral("@RemoteNodeId"), SqlType::nvarchar(64), sqlNull},
        {QStringLiteral("@LegacyMailbox"), SqlType::nvarchar(64), sqlNull},
        directorySyncParameter,
        directorySyncTicketParameter,
    },
    &createSubscriber,
}};

} // namespace
} // namespace talvo::server
