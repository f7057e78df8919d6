#pragma once

#include <QVariant>

namespace talvo::server {

class SqliteDatabase;

// Gives the call handler `to` copies of the caller-input keys, greetings and contact rules
// of the call handler `from`, under the same aliases and in the same order.
void copyCallHandlerContents(SqliteDatabase& database, const QVariant& from, const QVariant& to);

// Deletes a call handler with its caller-input keys, greetings, contact rules and
// extensions.
void deleteCallHandler(SqliteDatabase& database, const QVariant& callHandlerId);

} // namespace talvo::server
