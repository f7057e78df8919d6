/*
 * Copies each notification table's rows from one parent to another, then makes sure that the
 * target has an "MWI-1" indicator.
 */
#include "server/procedures/NotificationTables.h"

#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/RowWrites.h"

namespace talvo::server {

void copyNotificationSettings(SqliteDatabase& database, const QVariant& from, const QVariant& to)
{
    // The same column serves as the filter on the source rows and as the column replaced in the
    // copies.
    const QString parentColumn = QStringLiteral("ParentObjectId");
    // For each table, the rows whose ParentObjectId is `from` are copied with ParentObjectId set
    // to `to`.
    for (const QString& table : notificationTables)
        copyRows(database, table, {parentColumn, from}, {{parentColumn, to}});
    // This runs after the copy and tests `to`, not `from`. An "MWI-1" copied from `from`, or one
    // `to` already had, stops the insert, so `to` never gets a second indicator of that alias. The
    // new row sets only ParentObjectId and Alias.
    database.execute(QStringLiteral("INSERT INTO NotificationMwi (ParentObjectId, Alias) SELECT ?1, 'MWI-1' "
                                    "WHERE NOT EXISTS (SELECT 1 FROM NotificationMwi "
                                    "WHERE ParentObjectId = ?1 AND Alias = 'MWI-1')"),
                     {to});
}

} // namespace talvo::server
