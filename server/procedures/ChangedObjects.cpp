/*
 * Builds the first result of re-pointing procedures and makes the updates whose keys fill it.
 * changeRows runs one UPDATE ... RETURNING the key column, and the caller passes those keys with
 * their ChangedObjectKind to ChangedObjects::add.
 */
#include "server/procedures/ChangedObjects.h"

#include "server/embedded/SqliteDatabase.h"

namespace talvo::server {

ChangedObjects::ChangedObjects()
{
    // Set at construction, so a result with no rows still has hasRows and its four columns.
    m_result.hasRows = true;
    m_result.columns = {
        {QStringLiteral("nOperation"), db::DataType::Integer, 4},
        {QStringLiteral("nTableId"), db::DataType::Integer, 4},
        {QStringLiteral("nObjectType"), db::DataType::Integer, 4},
        {QStringLiteral("ObjectID"), db::DataType::Guid, 16},
    };
}

void ChangedObjects::add(const ChangedObjectKind& kind, const QVariantList& objectIds)
{
    // One row per id, appended after earlier ones, so the rows keep the order of the add calls.
    for (const QVariant& id : objectIds)
        m_result.rows.append({kind.operation, kind.tableId, kind.objectType, id});
}

QVariantList changeRows(SqliteDatabase& database, const RowChange& change)
{
    // Column names are double-quoted; the table, condition and key column go into the text as
    // given.
    QStringList assignments;
    for (const QString& column : change.columns)
        assignments.append(QStringLiteral("\"%1\" = ?").arg(column));
    // SET marks come before WHERE marks, so values precede conditionValues. Example: columns {A,
    // B} and condition "X = ?" give UPDATE T SET "A" = ?, "B" = ? WHERE X = ? RETURNING K, bound
    // to A, B, X.
    const db::ResultSet changed =
        database.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
                             .arg(change.table, assignments.join(QStringLiteral(", ")), change.condition,
                                  change.keyColumn),
                         change.values + change.conditionValues);
    QVariantList keys;
    // RETURNING names only the key column, so each row's first value is its key.
    for (const QList<QVariant>& row : changed.rows)
        keys.append(row.first());
    return keys;
}

} // namespace talvo::server
