#include "server/sync/DirectoryLink.h"

#include "server/embedded/SqliteDatabase.h"

#include <QUuid>

namespace talvo::server {
namespace {

// The name space of the directory stand-in's user ids.
const QUuid directoryUsers = QUuid(QStringLiteral("{6C3E0B7A-2F4D-5E18-9B0C-7D41A2E95F36}"));

} // namespace

QString directoryIdOf(const QString& alias)
{
    return QUuid::createUuidV5(directoryUsers, alias.toCaseFolded()).toString(QUuid::Id128).toUpper();
}

QList<UnlinkedSubscriber> unlinkedSubscribers(SqliteDatabase& database)
{
    QList<UnlinkedSubscriber> subscribers;
    const db::ResultSet rows = database.execute(
        QStringLiteral("SELECT SubscriberObjectId, Alias FROM Subscriber "
                       "WHERE DirectoryId IS NULL AND Alias IS NOT NULL AND Alias <> '' ORDER BY rowid"));
    for (const QList<QVariant>& row : rows.rows)
        subscribers.append({row.at(0).toString(), row.at(1).toString()});
    return subscribers;
}

QString linkToDirectory(SqliteDatabase& database, const UnlinkedSubscriber& subscriber)
{
    const QString directoryId = directoryIdOf(subscriber.alias);
    for (const char* table : {"Subscriber", "GlobalSubscriber"})
        database.execute(QStringLiteral("UPDATE %1 SET DirectoryId = ? WHERE SubscriberObjectId = ?")
                             .arg(QLatin1String(table)),
                         {directoryId, subscriber.objectId});
    return directoryId;
}

} // namespace talvo::server
