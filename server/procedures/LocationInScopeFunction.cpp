/*
 * Implements the SQL function fn_LocationInScope as a scalar SQLite callback. On each call the
 * callback runs inScopeQuery on the connection it was invoked on. installLocationInScope must be
 * called on every connection whose SQL uses the function.
 */
#include "server/procedures/LocationInScopeFunction.h"

#include "platform/Failure.h"
#include "platform/database/DataTypes.h"

#include <QString>

#include <sqlite3.h>

namespace talvo::server {
namespace {

// ?1 is the location, ?2 the flag. The server's dialing domain is that of its primary
// location; a location without one is in no dialing domain.
const char* const inScopeQuery =
    "SELECT EXISTS (SELECT 1 FROM vw_Location WHERE LocationObjectId = ?1) "
    "OR (?2 = 1 AND EXISTS (SELECT 1 FROM GlobalLocation l JOIN vw_Location own ON own.Alias = 'default' "
    "WHERE l.LocationObjectId = ?1 AND l.DialingDomainName <> '' AND l.DialingDomainName = own.DialingDomainName))";

// The argument count is ignored because the function is registered with exactly two arguments, so
// SQLite always passes two.
void locationInScope(sqlite3_context* context, int, sqlite3_value** arguments)
{
    // Running the query on the calling connection lets it see that connection's data, including
    // any changes it has not yet committed.
    sqlite3* database = sqlite3_context_db_handle(context);
    sqlite3_stmt* statement = nullptr;
    // The statement is prepared again on each call; -1 makes SQLite read the query up to its
    // terminating NUL.
    if (sqlite3_prepare_v2(database, inScopeQuery, -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_value(statement, 1, arguments[0]);
        sqlite3_bind_value(statement, 2, arguments[1]);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // The EXISTS ... OR ... expression always yields one row holding 0 or 1.
            sqlite3_result_int(context, sqlite3_column_int(statement, 0));
            sqlite3_finalize(statement);
            return;
        }
    }
    // Reached when preparing fails or stepping yields no row; the connection's latest error
    // message becomes the function's error. Finalizing a null statement is a no-op in SQLite.
    sqlite3_result_error(context, sqlite3_errmsg(database), -1);
    sqlite3_finalize(statement);
}

} // namespace

void installLocationInScope(sqlite3* database)
{
    // Registered as a scalar function with UTF-8 text, no user data and no destructor.
    const int status = sqlite3_create_function_v2(database, "fn_LocationInScope", 2, SQLITE_UTF8, nullptr,
                                                  &locationInScope, nullptr, nullptr, nullptr);
    // sqlite3_errstr turns the status code into text for the Failure.
    if (status != SQLITE_OK)
        throw Failure(db::ErrorNumber::Fail, QString::fromUtf8(sqlite3_errstr(status)));
}

} // namespace talvo::server
