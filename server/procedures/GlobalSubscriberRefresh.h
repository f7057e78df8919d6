#pragma once

#include <QVariant>

namespace talvo::server {

class SqliteDatabase;

// Makes the dialing domain's row of an own subscriber (GlobalSubscriber) match its
// Subscriber row, adding it when it is missing. HomeServer there is this server.
void refreshGlobalSubscriber(SqliteDatabase& database, const QVariant& subscriberId);

} // namespace talvo::server
