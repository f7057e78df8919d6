#pragma once

#include "server/ServerExport.h"

#include <QList>
#include <QString>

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

} // namespace talvo::server
