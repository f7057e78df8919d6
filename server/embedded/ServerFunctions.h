#pragma once

struct sqlite3;

namespace talvo::server {

// Installs everything a server database needs beyond SQLite itself: the dialect's
// collations and functions, the functions of the schema's defaults:
// talvo_new_guid() (a new GUID in canonical text) and talvo_now() (the clock's time as
// stored text), and the server function fn_LocationInScope.
void installServerFunctions(sqlite3* database);

} // namespace talvo::server
