#pragma once

#include "platform/database/Connection.h"
#include "rostavia/agencies/AgencyDatabase.h"

#include <QString>

namespace talvo::rostavia {

// What the Remove Agency command learns before it asks the administrator.
struct AgencyRemovalCheck {
    enum class Status {
        Removable,      // the agency has no subscriber
        HasSubscribers, // subscribers still use its classes of service
        NotFound,       // no agency, or several, bear the name: reason says which
        Unreadable,     // the agency or its subscribers could not be read: reason says why
    };

    Status status = Status::Unreadable;
    int subscribers = 0;
    QString reason;
    AgencyRecord agency;
};

// What came of removing an agency.
struct AgencyRemovalOutcome {
    bool removed = false;
    // The step that failed and why, in the administrator's words; empty after success.
    QString failure;
    // Changes whose directory synchronisation did not report success.
    int unconfirmedDirectoryUpdates = 0;
};

// Removes an agency that no subscriber uses, with what its creation made: its extension
// ranges, then for the clients and then the administrators the list, the class of
// service and the template, and last the Agency row. The steps stand alone on the
// server; the first that fails stops the removal and the Agency row stays, so that the
// agency is still listed and its removal can be tried again.
class AgencyRemoval {
public:
    explicit AgencyRemoval(db::Connection conn) : m_conn(std::move(conn)) {}

    // Finds the one agency of the name and counts its subscribers.
    AgencyRemovalCheck check(const QString& name);
    // Shows the progress splash while it runs.
    AgencyRemovalOutcome removeAgency(const AgencyRecord& agency);

private:
    db::Connection m_conn;
};

// Tells the administrator why a removal stopped, or that the directory did not confirm
// some of its changes; a clean removal shows nothing.
void reportAgencyRemoval(const AgencyRemovalOutcome& outcome, const QString& name);

} // namespace talvo::rostavia
