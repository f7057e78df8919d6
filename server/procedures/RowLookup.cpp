/*
 * Query helpers for procedures: one demands a row and fails the call with the given text when
 * there is none, the other only tests for a row.
 */
#include "server/procedures/RowLookup.h"

#include "server/embedded/CommandError.h"
#include "server/embedded/SqliteDatabase.h"

namespace talvo::server {

QList<QVariant> requireRow(SqliteDatabase& database, const QString& sql, const QList<QVariant>& values,
                           const QString& notFound)
{
    const db::ResultSet found = database.execute(sql, values);
    if (found.rows.isEmpty())
        raiseCommandError(notFound);
    // Any further rows are ignored.
    return found.rows.first();
}

bool rowExists(SqliteDatabase& database, const QString& sql, const QList<QVariant>& values)
{
    return !database.execute(sql, values).rows.isEmpty();
}

} // namespace talvo::server
