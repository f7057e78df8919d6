/*
 * Moves one role from a previous holder to a new one across every table that can hold it. The keys
 * changed in each holder table are gathered into one result.
 */
#include "server/procedures/RoleHandOver.h"

#include "server/procedures/ChangedObjects.h"

namespace talvo::server {

db::ResultSet handOverRole(SqliteDatabase& database, const Role& role, const QVariant& previousId,
                           const QVariant& newId, const QVariant& newType)
{
    ChangedObjects changed;
    // A Null new holder returns ChangedObjects' empty result without touching any table.
    if (newId.isNull())
        return changed.result();
    const QString idColumn = role.columnPrefix + QStringLiteral("ObjectId");
    for (const RoleHolder& holder : role.holders) {
        // Example: with the prefix "Owner" and nonPrimaryCallHandlers, the condition reads
        // "OwnerObjectId = ? AND IFNULL(IsPrimary, 0) = 0", bound to previousId.
        QString condition = idColumn + QStringLiteral(" = ?");
        if (!holder.condition.isEmpty())
            condition += QStringLiteral(" AND ") + holder.condition;
        const QVariantList changedKeys =
            changeRows(database, {holder.table, holder.keyColumn,
                                  {idColumn, role.columnPrefix + QStringLiteral("ObjectIdType")}, {newId, newType},
                                  condition, {previousId}});
        // Each holder's keys are reported under the role's operation together with that holder's
        // table id and object type.
        changed.add({role.operation, holder.tableId, holder.objectType}, changedKeys);
    }
    return changed.result();
}

} // namespace talvo::server
