#include "server/sync/Ferrosync.h"

#include "platform/Failure.h"
#include "platform/database/ServerDirectory.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/sync/KvSqlChangeWriter.h"

namespace talvo::server {
namespace {

// What creating a component that is not installed gives.
constexpr int classNotRegistered = static_cast<int>(0x80040154u);

[[noreturn]] void refuseCreation(const QString& reason)
{
    throw Failure(classNotRegistered, QStringLiteral("Class not registered: %1").arg(reason),
                  QStringLiteral("Ferrosync"));
}

} // namespace

std::unique_ptr<dbSync> dbSync::create(const QString& serverName, Computer computer)
{
    if (computer != Computer::TalvoServer)
        refuseCreation(QStringLiteral("Ferrosync.dbSync.1 is installed on Talvo servers only."));
    const db::ServerTarget target = db::ServerDirectory::resolve(serverName, {});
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
    SqliteDatabase database(m_databasePath, SqliteDatabase::OpenMode::Existing);
    KvSqlChangeWriter::forServer(m_serverName).synchroniseAll(database, [this](int done, int total) {
        emit Progress(done, total);
    });
}

} // namespace talvo::server
