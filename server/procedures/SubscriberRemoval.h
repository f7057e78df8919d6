#pragma once

#include <QVariant>

namespace talvo::server {

class SqliteDatabase;

// Removes a subscriber with everything it owns: its primary call handler with that
// handler's contents, its notification settings, its private lists with their members,
// its public-list memberships, its extensions and its row in the dialing domain's
// subscribers. Fails the call when there is no such subscriber.
void removeSubscriber(SqliteDatabase& database, const QVariant& subscriberId);

} // namespace talvo::server
