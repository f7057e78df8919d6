/*
 * Opens sessions on embedded servers whose target location names a database file. The file must
 * exist, the server's controls may refuse the login or set a lock wait, and the schema is then
 * read and handed with the database to a new EmbeddedSession. registerEmbeddedDriver puts one
 * shared driver under the name "embedded".
 */
#include "server/embedded/EmbeddedDriver.h"

#include "platform/Failure.h"
#include "platform/database/Driver.h"
#include "server/embedded/EmbeddedSession.h"
#include "server/embedded/SchemaReader.h"
#include "server/procedures/ServerControls.h"

#include <QFileInfo>

namespace talvo::server {
namespace {

class EmbeddedDriver final : public db::Driver {
public:
    std::unique_ptr<db::Session> open(const db::ServerTarget& target) override
    {
        // The file check comes before the controls are consulted, and the database opens in
        // Existing mode, so a missing file is reported as unreachable and never created.
        if (!QFileInfo(target.location).isFile())
            throw Failure(db::ErrorNumber::Fail, unreachable(target, QStringLiteral("it has no database")));
        const ServerControls& controls = ServerControls::forServer(target.serverName);
        if (controls.loginRefused())
            throw Failure(db::ErrorNumber::LoginRefused,
                          QStringLiteral("Login failed: the Talvo server %1 refused the login.").arg(target.serverName));

        auto database = std::make_unique<SqliteDatabase>(target.location, SqliteDatabase::OpenMode::Existing);
        // Without a configured wait the database keeps the lock wait its constructor set.
        if (const std::optional<std::chrono::milliseconds> wait = controls.lockWait())
            database->setLockWait(*wait);
        SchemaInfo schema = schemaOf(*database, target);
        return std::make_unique<EmbeddedSession>(target.serverName, std::move(database), std::move(schema));
    }

private:
    static QString unreachable(const db::ServerTarget& target, const QString& reason)
    {
        return QStringLiteral("The Talvo server %1 does not exist or cannot be reached: %2.")
            .arg(target.serverName, reason);
    }

    // A file that is no readable database counts as an unreachable server.
    static SchemaInfo schemaOf(SqliteDatabase& database, const db::ServerTarget& target)
    {
        try {
            return readSchemaInfo(database);
        } catch (const Failure& failure) {
            throw Failure(db::ErrorNumber::Fail, unreachable(target, failure.description()));
        }
    }
};

} // namespace

void registerEmbeddedDriver()
{
    db::DriverRegistry::add(QStringLiteral("embedded"), std::make_shared<EmbeddedDriver>());
}

} // namespace talvo::server
