/*
 * Keeps the links between subscribers and directory users. Unlinked subscribers get a DirectoryId
 * derived from their alias, and two process-wide maps record which subscriber a ticket changed and
 * which server and subscriber each directory id leads to. noteTicketSubscriber has to run before
 * the ticket completes, since takeTicketSubscriber removes the entry that writeDirectoryUser then
 * acts on. Both maps live until the process ends and are shared by every server in it.
 */
#include "server/sync/DirectoryLink.h"

#include "server/embedded/SqliteDatabase.h"

#include <QUuid>

#include <map>

namespace talvo::server {
namespace {

// The name space of the directory stand-in's user ids.
const QUuid directoryUsers = QUuid(QStringLiteral("{6C3E0B7A-2F4D-5E18-9B0C-7D41A2E95F36}"));

// By ticket.
std::map<QString, QString>& ticketSubscribers()
{
    // A later note for the same ticket replaces the earlier subscriber.
    static std::map<QString, QString> subscribers;
    return subscribers;
}

// By directory id in upper case.
std::map<QString, DirectoryUserLink>& writtenUsers()
{
    static std::map<QString, DirectoryUserLink> users;
    return users;
}

} // namespace

QString directoryIdOf(const QString& alias)
{
    // Case folding makes "Alice" and "ALICE" the same name in the version 5 hash, so both get the
    // same id; Id128 drops braces and hyphens, leaving the 32 digits.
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
    // The GlobalSubscriber row gets the same id; where no such row exists the update changes
    // nothing.
    for (const char* table : {"Subscriber", "GlobalSubscriber"})
        database.execute(QStringLiteral("UPDATE %1 SET DirectoryId = ? WHERE SubscriberObjectId = ?")
                             .arg(QLatin1String(table)),
                         {directoryId, subscriber.objectId});
    return directoryId;
}

std::optional<DirectoryUserLink> directoryUserLink(const QString& directoryId)
{
    const auto user = writtenUsers().find(directoryId.toUpper());
    if (user == writtenUsers().end())
        return std::nullopt;
    return user->second;
}

void noteTicketSubscriber(const QString& ticket, const QString& subscriberId)
{
    ticketSubscribers()[ticket] = subscriberId;
}

std::optional<QString> takeTicketSubscriber(const QString& ticket)
{
    // extract removes the entry, so a second take of the same ticket gives none.
    auto noted = ticketSubscribers().extract(ticket);
    if (noted.empty())
        return std::nullopt;
    return noted.mapped();
}

void writeDirectoryUser(SqliteDatabase& database, const QString& subscriberId)
{
    // With no @ServerName row the link's server is empty text.
    const DirectoryUserLink link{
        database.execute(QStringLiteral("SELECT Value FROM TalvoSetupParameters WHERE Name = '@ServerName'"))
            .rows.value(0)
            .value(0)
            .toString(),
        subscriberId};
    const db::ResultSet subscriber = database.execute(
        QStringLiteral("SELECT DirectoryId FROM Subscriber WHERE SubscriberObjectId = ?"), {subscriberId});
    if (subscriber.rows.isEmpty()) {
        // The subscriber is gone from this server, so every directory id that still leads to it
        // from this server is dropped.
        std::erase_if(writtenUsers(), [&](const auto& user) { return user.second == link; });
        return;
    }
    const QString directoryId = subscriber.rows.first().first().toString();
    // A subscriber still without a DirectoryId leaves the map as it was.
    if (!directoryId.isEmpty())
        writtenUsers()[directoryId.toUpper()] = link;
}

} // namespace talvo::server
