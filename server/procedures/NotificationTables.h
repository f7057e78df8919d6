#pragma once

#include <QStringList>
#include <QVariant>

namespace talvo::server {

class SqliteDatabase;

// The tables of a subscriber's (or a subscriber template's) notification settings:
// devices, rules and message-waiting indicators, each row owned through ParentObjectId.
inline const QStringList notificationTables = {QStringLiteral("NotificationDevice"), QStringLiteral("NotificationRule"),
                                               QStringLiteral("NotificationMwi")};

// Gives `to` copies of the notification settings of `from`, and the indicator "MWI-1"
// when `from` has none of that alias: the settings copies of a move expect it.
void copyNotificationSettings(SqliteDatabase& database, const QVariant& from, const QVariant& to);

} // namespace talvo::server
