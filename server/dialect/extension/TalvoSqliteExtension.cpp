// The server's collations and functions as a loadable SQLite extension, so that the
// sqlite3 shell can run translated statements on a server's database:
//   .load talvo_sqlite
#include "server/dialect/SqlFunctions.h"

#include <QDateTime>
#include <QUuid>

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

namespace {

void resultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The functions of the schema's defaults, as the server makes their values: a new GUID
// in its canonical text, and the time as stored text.
void newGuid(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
}

void now(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}

int addDefaultFunctions(sqlite3* database)
{
    const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
    const int status = sqlite3_create_function_v2(database, "talvo_new_guid", 0, flags, nullptr, &newGuid, nullptr,
                                                  nullptr, nullptr);
    if (status != SQLITE_OK)
        return status;
    return sqlite3_create_function_v2(database, "talvo_now", 0, flags, nullptr, &now, nullptr, nullptr, nullptr);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
sqlite3_talvosqlite_init(sqlite3* database, char**, const sqlite3_api_routines* routines)
{
    SQLITE_EXTENSION_INIT2(routines);
    const int status = talvo::server::registerSqlFunctions(database);
    return status != SQLITE_OK ? status : addDefaultFunctions(database);
}
