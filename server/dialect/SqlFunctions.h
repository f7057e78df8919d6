#pragma once

struct sqlite3;

namespace talvo::server {

// Registers on a connection the collations TALVO_NOCASE and TALVO_GUID and the
// functions like(), talvo_bigint(), talvo_is_guid() and talvo_guid(). Returns an SQLite
// result code.
int registerSqlFunctions(sqlite3* database);

} // namespace talvo::server
