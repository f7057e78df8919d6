#include "server/embedded/SchemaReader.h"

#include "server/embedded/SqlType.h"
#include "server/embedded/SqliteDatabase.h"

namespace talvo::server {

SchemaInfo readSchemaInfo(SqliteDatabase& database)
{
    const db::ResultSet columns = database.execute(QStringLiteral(
        "SELECT c.name, c.type FROM sqlite_master o, pragma_table_info(o.name) c WHERE o.type IN ('table', 'view')"));
    SchemaInfo schema;
    for (const QList<QVariant>& column : columns.rows) {
        const std::optional<SqlType> type = parseSqlType(column[1].toString());
        const auto kind = type ? columnKindOf(type->type) : std::nullopt;
        // Columns whose type does not parse or maps to no kind are left out.
        if (kind)
            schema.columns.insert(column[0].toString().toLower(), *kind);
    }
    return schema;
}

} // namespace talvo::server
