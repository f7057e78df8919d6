/*
 * Deletes a subscriber together with the rows that hang off it, removing dependent rows before the
 * rows they point to. The subscriber's row is read first, both to fail on an unknown id and to
 * find its primary call handler. deleteCallHandler removes that handler before the notification
 * tables and the fixed list of statements run.
 */
#include "server/procedures/SubscriberRemoval.h"

#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/CallHandlerContents.h"
#include "server/procedures/NotificationTables.h"
#include "server/procedures/RowLookup.h"

namespace talvo::server {
namespace {

// Each statement takes the subscriber's id. The members go before their lists.
const QStringList removals = {
    QStringLiteral("DELETE FROM PersonalDlistMember WHERE ParentObjectId IN "
                   "(SELECT PersonalDlistObjectId FROM PersonalDList WHERE ParentObjectId = ?)"),
    QStringLiteral("DELETE FROM PersonalDList WHERE ParentObjectId = ?"),
    QStringLiteral("DELETE FROM SystemDlistMember WHERE ObjectId = ?"),
    QStringLiteral("DELETE FROM DtmfAccessId WHERE ParentObjectId = ?"),
    QStringLiteral("DELETE FROM GlobalSubscriber WHERE SubscriberObjectId = ?"),
    QStringLiteral("DELETE FROM Subscriber WHERE SubscriberObjectId = ?"),
};

} // namespace

void removeSubscriber(SqliteDatabase& database, const QVariant& subscriberId)
{
    // The handler id has to be read before any delete, because the Subscriber row it comes from is
    // deleted last.
    const QVariant primaryCallHandler =
        requireRow(database, QStringLiteral("SELECT CallHandlerObjectId FROM Subscriber WHERE SubscriberObjectId = ?"),
                   {subscriberId},
                   QStringLiteral("There is no subscriber with the id %1.").arg(subscriberId.toString()))
            .first();
    // A subscriber whose handler column is Null skips the handler removal.
    if (!primaryCallHandler.isNull())
        deleteCallHandler(database, primaryCallHandler);
    for (const QString& table : notificationTables)
        database.execute(QStringLiteral("DELETE FROM %1 WHERE ParentObjectId = ?").arg(table), {subscriberId});
    for (const QString& removal : removals)
        database.execute(removal, {subscriberId});
}

} // namespace talvo::server
