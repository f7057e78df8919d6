#pragma once

#include "platform/database/Connection.h"

#include <QString>

namespace talvo::rostavia {

// Removes the subscriber's row from the dialing domain's GlobalSubscriber table on the
// connection, so that the lists stop showing a subscriber moved or deleted elsewhere.
// An id without a row deletes nothing.
void deleteGlobalSubscriber(const QString& subscriberObjectId, db::Connection connection);

} // namespace talvo::rostavia
