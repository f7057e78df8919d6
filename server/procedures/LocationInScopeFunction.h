#pragma once

struct sqlite3;

namespace talvo::server {

// Installs the server function fn_LocationInScope(@LocationObjectId, @Flag) on a
// connection: 1 when the location is one of the server's own or, with @Flag 1, lies in
// the server's dialing domain; 0 for any other or unknown location. Throws a
// talvo::Failure when SQLite refuses it.
void installLocationInScope(sqlite3* database);

} // namespace talvo::server
