/*
 * Creates a new server database from schema scripts bundled as Qt resources, runs them and records
 * the server name in one transaction, and removes the file when anything fails.
 */
#include "server/embedded/ServerDatabase.h"

#include "platform/Failure.h"
#include "platform/database/DataTypes.h"
#include "server/embedded/SqliteDatabase.h"

#include <QFile>

namespace talvo::server {
namespace {

// In the order they build on each other.
const char* const schemaFiles[] = {"tables.sql", "views.sql", "triggers.sql", "standin.sql"};

// A resource that cannot be opened is a Fail naming its path.
QString schemaScript(const char* fileName)
{
    QFile file(QStringLiteral(":/talvo/server/schema/") + QLatin1String(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(db::ErrorNumber::Fail, QStringLiteral("The schema file %1 is missing.").arg(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

void buildSchema(const QString& path, const QString& serverName)
{
    SqliteDatabase database(path, SqliteDatabase::OpenMode::Create);
    // Readers are not held up by a writer.
    database.executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
    // journal_mode is set before BEGIN, since SQLite cannot switch into WAL inside a transaction.
    database.executeScript(QStringLiteral("BEGIN"));
    for (const char* fileName : schemaFiles)
        database.executeScript(schemaScript(fileName));
    database.execute(QStringLiteral("INSERT INTO TalvoSetupParameters (Name, Value) VALUES ('@ServerName', ?)"),
                     {serverName});
    database.executeScript(QStringLiteral("COMMIT"));
}

} // namespace

void createServerDatabase(const QString& path, const QString& serverName)
{
    // An existing file is refused before anything is opened, so the catch below only removes a
    // file this call made.
    if (QFile::exists(path))
        throw Failure(db::ErrorNumber::Fail, QStringLiteral("The database %1 exists already.").arg(path));
    try {
        buildSchema(path, serverName);
    } catch (...) {
        // buildSchema's database object has been destroyed during unwinding, so the file is closed
        // when removed.
        QFile::remove(path);
        throw;
    }
}

} // namespace talvo::server
