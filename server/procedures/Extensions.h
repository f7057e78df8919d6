#pragma once

#include <QVariant>

namespace talvo::server {

class SqliteDatabase;

// Gives an object an extension of the dialing domain. Fails the call for text that is not
// all digits and for an extension that any object of the dialing domain has already.
void addExtension(SqliteDatabase& database, const QVariant& extension, const QVariant& parentId, int parentType,
                  bool isPrimary);

} // namespace talvo::server
