#pragma once

#include "platform/database/Connection.h"
#include "rostavia/agencies/AgencyDatabase.h"

#include <QString>
#include <QStringList>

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
    // What a failed removal left on the server that the agency no longer lists, because
    // its row could not be put back; empty while the agency stays listed.
    QStringList leftBehind;
    // Changes whose directory synchronisation did not report success.
    int unconfirmedDirectoryUpdates = 0;
};

// Removes an agency that no subscriber uses, with what its creation made. The steps
// stand alone on the server, and whatever names an object goes before it, so that a
// failed step never leaves a row naming one already removed: the extension ranges, the
// clients' and the administrators' lists, the Agency row, and then for the clients and
// the administrators the template before the class of service it names. The first
// step that fails stops the removal. Until the Agency row is gone the agency stays
// listed as it is; after that the row is put back naming what is still on the server,
// so that the agency stays listed and its removal can be tried again.
class AgencyRemoval {
public:
    explicit AgencyRemoval(db::Connection conn) : m_conn(std::move(conn)) {}

    // Finds the one agency of the name and counts its subscribers.
    AgencyRemovalCheck check(const QString& name);
    // Shows the progress splash while it runs.
    AgencyRemovalOutcome removeAgency(const AgencyRecord& agency);

private:
    // Puts the Agency row back as the record names it; what stays on the server
    // unlisted when it cannot be.
    QStringList putBackAgencyRow(const AgencyRecord& remaining);

    db::Connection m_conn;
};

// Tells the administrator why a removal stopped, or that the directory did not confirm
// some of its changes; a clean removal shows nothing.
void reportAgencyRemoval(const AgencyRemovalOutcome& outcome, const QString& name);

} // namespace talvo::rostavia
