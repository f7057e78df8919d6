#pragma once

#include "server/ServerExport.h"
#include "server/dialect/Dialect.h"

namespace talvo::server {

class SqliteDatabase;

// The declared type of every column of the database's tables and views, as the
// translator needs it.
TALVO_SERVER_EXPORT SchemaInfo readSchemaInfo(SqliteDatabase& database);

} // namespace talvo::server
