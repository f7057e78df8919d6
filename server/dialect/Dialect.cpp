/*
 * Ties the dialect together: column kinds looked up by lower-cased name, translation that either
 * returns a recognised procedure call or rewrites the tokens in place, and installation of the SQL
 * functions with SQLite's error code turned into a Failure.
 */
#include "server/dialect/Dialect.h"

#include "platform/Failure.h"
#include "platform/database/DataTypes.h"
#include "server/dialect/ProcedureCallReader.h"
#include "server/dialect/SqlFunctions.h"
#include "server/dialect/SqlTokens.h"
#include "server/dialect/StatementRewriter.h"
#include "server/dialect/TextConversions.h"

#include <sqlite3.h>

namespace talvo::server {

std::optional<SchemaInfo::ColumnKind> SchemaInfo::kindOf(const QString& column) const
{
    const auto found = columns.constFind(column.toLower());
    if (found == columns.cend())
        return std::nullopt;
    return *found;
}

TranslatedStatement translateStatement(const QString& statement, const SchemaInfo& schema)
{
    SqlTokens tokens(statement);
    // A procedure call leaves sql empty so the caller answers the call rather than running SQL.
    if (auto call = readProcedureCall(tokens))
        return {QString(), std::move(call)};
    // The rewriter changes tokens in place; text() then reads back the rewritten statement.
    StatementRewriter(tokens, schema).rewrite();
    return {tokens.text(), std::nullopt};
}

void installSqlFunctions(sqlite3* database)
{
    const int result = registerSqlFunctions(database);
    if (result != SQLITE_OK) {
        throw Failure(db::ErrorNumber::Fail,
                      QStringLiteral("The server's SQL functions could not be installed: %1")
                          .arg(QString::fromUtf8(sqlite3_errstr(result))));
    }
}

} // namespace talvo::server
