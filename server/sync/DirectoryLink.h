#pragma once

#include "server/ServerExport.h"

#include <QList>
#include <QString>

#include <optional>

namespace talvo::server {

class SqliteDatabase;

// The directory object's id for a user of that alias (any case): 32 hexadecimal digits,
// upper case, derived from the alias alone, so that the directory's contents and the
// servers' seed data can be made to agree.
TALVO_SERVER_EXPORT QString directoryIdOf(const QString& alias);

// A subscriber that waits for its directory object: it has an alias but no DirectoryId.
struct UnlinkedSubscriber {
    QString objectId;
    QString alias;
};

QList<UnlinkedSubscriber> unlinkedSubscribers(SqliteDatabase& database);

// Gives the subscriber and its GlobalSubscriber copy the DirectoryId of its alias, and
// returns it.
QString linkToDirectory(SqliteDatabase& database, const UnlinkedSubscriber& subscriber);

// Where the directory's user of a directory id leads: the subscriber whose server's
// synchronisation wrote the user last.
struct TALVO_SERVER_EXPORT DirectoryUserLink {
    QString server;
    QString subscriberObjectId;

    bool operator==(const DirectoryUserLink&) const = default;
};

// The embedded servers' directory users as their synchronisations wrote them, for the
// life of the process; none for a user that no synchronisation wrote, or whose
// subscriber's removal was synchronised.
TALVO_SERVER_EXPORT std::optional<DirectoryUserLink> directoryUserLink(const QString& directoryId);

// The subscriber whose change a ticket hands to directory synchronisation.
void noteTicketSubscriber(const QString& ticket, const QString& subscriberId);
// The subscriber of the ticket, which is forgotten; none when the ticket named none.
std::optional<QString> takeTicketSubscriber(const QString& ticket);
// A ticket of the subscriber was synchronised: the directory's user of its directory id
// leads to it, or, when the server holds it no more, no longer does.
void writeDirectoryUser(SqliteDatabase& database, const QString& subscriberId);

} // namespace talvo::server
