/*
 * Creates the synchronisation component only for an embedded Talvo server and runs it.
 * createOnThisComputer finds the server whose share folder sits in the registry's Talvo root,
 * create checks the computer kind and that the server's database driver is embedded, and
 * SyncCommit opens the existing database and lets the server's change writer complete every
 * pending ticket. Each refusal throws the same class-not-registered Failure.
 */
#include "server/sync/Ferrosync.h"

#include "platform/Failure.h"
#include "platform/Registry.h"
#include "platform/ServerShares.h"
#include "platform/database/ServerDirectory.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/sync/KvSqlChangeWriter.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace talvo::server {
namespace {

// What creating a component that is not installed gives.
constexpr int classNotRegistered = static_cast<int>(0x80040154u);

[[noreturn]] void refuseCreation(const QString& reason)
{
    throw Failure(classNotRegistered, QStringLiteral("Class not registered: %1").arg(reason),
                  QStringLiteral("Ferrosync"));
}

// The registered server whose share lies in this computer's Talvo root, as
// <Root Path>Zidodo Files does on a Talvo server.
std::optional<QString> serverOnThisComputer()
{
    using platform::Hive;
    using platform::Registry;
    const auto rootPath =
        Registry::readValue(Hive::LocalMachine, QStringLiteral("Software\\Ardentel\\Vandrel\\1.0"), QStringLiteral("Root Path"));
    // A missing or empty Root Path means no server qualifies, however many servers are registered.
    if (!rootPath || rootPath->toText().isEmpty())
        return std::nullopt;
    const QString root = QDir::cleanPath(rootPath->toText());
    for (const QString& server : Registry::subKeyNames(Hive::LocalMachine, db::ServerDirectory::serversKey)) {
        const std::optional<QString> share = platform::ServerShares::shareFolder(server);
        // absolutePath gives the share's parent folder: a root of C:/Talvo matches a share of
        // C:/Talvo/Zidodo Files, and cleanPath first drops a trailing separator from either. The
        // first match in registry order wins.
        if (share && QFileInfo(QDir::cleanPath(*share)).absolutePath() == root)
            return server;
    }
    return std::nullopt;
}

} // namespace

std::unique_ptr<dbSync> dbSync::createOnThisComputer()
{
    const std::optional<QString> server = serverOnThisComputer();
    if (!server)
        refuseCreation(QStringLiteral("Ferrosync.dbSync.1 is installed on Talvo servers only."));
    return create(*server, Computer::TalvoServer);
}

std::unique_ptr<dbSync> dbSync::create(const QString& serverName, Computer computer)
{
    if (computer != Computer::TalvoServer)
        refuseCreation(QStringLiteral("Ferrosync.dbSync.1 is installed on Talvo servers only."));
    const db::ServerTarget target = db::ServerDirectory::resolve(serverName, {});
    // The driver name is compared without regard to case, so Embedded passes too.
    if (target.driver.compare(QLatin1String("embedded"), Qt::CaseInsensitive) != 0)
        refuseCreation(QStringLiteral("%1 is no embedded Talvo server.").arg(serverName));
    return std::unique_ptr<dbSync>(new dbSync(serverName, target.location));
}

dbSync::dbSync(QString serverName, QString databasePath)
    : m_serverName(std::move(serverName)), m_databasePath(std::move(databasePath))
{
}

void dbSync::SyncCommit(const QVariant&, const QVariant&, qint32, const QVariant&, qint32)
{
    // Opened afresh on each call; the Existing mode needs the database to be there already.
    SqliteDatabase database(m_databasePath, SqliteDatabase::OpenMode::Existing);
    // None of the arguments is passed on: every call runs the full synchronisation, and each
    // progress step is re-emitted as the Progress signal.
    KvSqlChangeWriter::forServer(m_serverName).synchroniseAll(database, [this](int done, int total) {
        emit Progress(done, total);
    });
}

} // namespace talvo::server
