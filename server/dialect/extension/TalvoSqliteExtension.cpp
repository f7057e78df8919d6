// The server's collations and functions as a loadable SQLite extension, so that the
// sqlite3 shell can run translated statements on a server's database:
//   .load talvo_sqlite
#include "server/dialect/SqlFunctions.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int
sqlite3_talvosqlite_init(sqlite3* database, char**, const sqlite3_api_routines* routines)
{
    SQLITE_EXTENSION_INIT2(routines);
    return talvo::server::registerSqlFunctions(database);
}
