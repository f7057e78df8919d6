#pragma once

#include "rostavia/startup/classRSV.h"

#include <QString>

namespace talvo::rostavia {

// What deleteDeliveryLocation did.
struct LocationDeletionOutcome {
    enum class Status {
        Declined,           // the administrator answered No: nothing was deleted
        ServerUnavailable,  // the location's own server could not be opened: nothing was deleted
        ListUnreadable,     // the location's subscribers could not be read: nothing was deleted
        SubscribersLeft,    // some subscribers could not be deleted, so the location was kept
        LocationNotDeleted, // every subscriber was deleted, the location itself was not
        Deleted,            // the location and every subscriber its node lists are gone
    };

    Status status = Status::Declined;
    int subscribersListed = 0;
    int subscribersDeleted = 0;
    // Deletions whose directory update did not report success.
    int unconfirmedDirectoryUpdates = 0;

    // The server holds less than before, so the tree has to be built again.
    bool changedTheServer() const
    {
        return subscribersDeleted > 0 || status == Status::Deleted;
    }
};

// True when the dialing domain knows the location and it is not marked undeletable.
bool isLocationDeletable(const QString& locationObjectId);

// Deletes, after asking the administrator, the subscribers the location node lists and
// then the location, each with a directory-synchronisation ticket and wait, on the
// location's own server (serverName). The location is kept when any of its subscribers
// could not be deleted. Every outcome but success or a No is shown to the administrator.
LocationDeletionOutcome deleteDeliveryLocation(const classRSV& tag, const QString& serverName,
                                               const QString& locationName);

} // namespace talvo::rostavia
