/*
 * Registers the server's SQL functions on a SQLite connection: the dialect's shared functions, two
 * zero-argument functions used by schema defaults, and fn_LocationInScope.
 */
#include "server/embedded/ServerFunctions.h"

#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/database/Guid.h"
#include "server/dialect/Dialect.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/LocationInScopeFunction.h"

#include <sqlite3.h>

namespace talvo::server {
namespace {

void resultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is destroyed when this function
    // returns.
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void newGuid(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, db::newGuidText());
}

void now(sqlite3_context* context, int, sqlite3_value**)
{
    // The time comes from platform::Clock, in the same text form that bound times take.
    resultText(context, SqliteDatabase::timestampText(platform::Clock::instance().now()));
}

// Neither function is deterministic; both are harmless in the schema's defaults.
void addFunction(sqlite3* database, const char* name, void (*function)(sqlite3_context*, int, sqlite3_value**))
{
    const int status = sqlite3_create_function_v2(database, name, 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr,
                                                  function, nullptr, nullptr, nullptr);
    // A failed registration throws Fail with SQLite's text for the status code, and the functions
    // after it are not installed.
    if (status != SQLITE_OK)
        throw Failure(db::ErrorNumber::Fail, QString::fromUtf8(sqlite3_errstr(status)));
}

} // namespace

void installServerFunctions(sqlite3* database)
{
    installSqlFunctions(database);
    addFunction(database, "talvo_new_guid", &newGuid);
    addFunction(database, "talvo_now", &now);
    installLocationInScope(database);
}

} // namespace talvo::server
