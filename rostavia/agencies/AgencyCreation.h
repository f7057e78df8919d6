#pragma once

#include "platform/database/Connection.h"
#include "rostavia/agencies/AgencyLists.h"
#include "rostavia/agencies/PendingRanges.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace talvo::rostavia {

// What came of creating an agency.
struct AgencyCreationOutcome {
    bool created = false;
    // The step that failed and why, in the administrator's words; empty after success.
    QString failure;
    // What the failed creation had made and could not take away again.
    QStringList leftBehind;
    // Changes whose directory synchronisation did not report success.
    int unconfirmedDirectoryUpdates = 0;
};

// Creates an agency on the server: for each side, administrators and clients, a class
// of service copied from "defaultsubscriber", a subscriber template made from
// "defaulttemplate" and bound to it, and a public list that is the template's default
// list; then the Agency row and the agency's new extension ranges. The steps stand
// alone on the server, so a creation that fails at one step takes away, newest first,
// what the earlier steps made: an agency is created whole or not at all.
class AgencyCreation {
public:
    // Where each step is announced; the agency dialog shows it in its status line.
    using StatusLine = std::function<void(const QString& text)>;

    AgencyCreation(db::Connection conn, StatusLine statusLine);

    // The new ranges are those without an id that are not marked for removal.
    AgencyCreationOutcome createAgency(const QString& name, const PendingRanges& ranges);

private:
    struct MadeObject {
        QString object;
        std::function<void()> takeAway;
    };

    QString createCOS(const QString& name, const QString& side);
    QString createSubscriberTemplate(const QString& name, const QString& side, const QString& cosId);
    void fixupSubscriberTemplateSubObjects(const QString& templateId, const QString& side);
    QString createAgencyList(const QString& name, const QString& side, const QString& templateId);
    void createAgencyRecord(const QString& name, const PendingRanges& ranges, const QString& adminCos,
                            const QString& adminTemplate, const QString& clientCos, const QString& clientTemplate);

    // The step now running makes this object, as the administrator names it.
    void beginStep(const QString& object) { m_object = object; }
    void made(const QString& object, std::function<void()> takeAway);
    // Takes away what was made, newest first; returns what stays.
    QStringList takeAwayWhatWasMade();

    db::Connection m_conn;
    StatusLine m_statusLine;
    AgencyLists m_lists;
    QString m_object;
    std::vector<MadeObject> m_made;
};

// Tells the administrator why a creation failed and what it left, or that the directory
// did not confirm some of its changes; a clean creation shows nothing.
void reportAgencyCreation(const AgencyCreationOutcome& outcome, const QString& name);

} // namespace talvo::rostavia
