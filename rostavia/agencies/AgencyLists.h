#pragma once

#include "platform/database/Connection.h"

#include <QString>

#include <functional>

namespace talvo::rostavia {

// The two public distribution lists of an agency, one per side, each aliased with the
// agency's name, "-" and the side, and each a default list of the side's subscriber
// template, so that subscribers made from the template join it. Lists are made and
// deleted by the server's procedures with directory synchronisation, and each change is
// waited for.
class AgencyLists {
public:
    explicit AgencyLists(db::Connection conn) : m_conn(std::move(conn)) {}

    // Makes the side's list and records it as the template's default list; returns its
    // id. `made` learns the id as soon as the list exists, so that the caller can take
    // the list away again when a later step fails. Raises a failure when the list or its
    // default-list row cannot be made.
    QString createAgencyDL(const QString& agencyName, const QString& side, const QString& templateId,
                           const std::function<void(const QString& listId)>& made);

    // Deletes the side's list of the agency, found as a default list of the template
    // under the agency's alias: no other default list of the template is touched. False
    // when the template has no such list (any more).
    bool deleteAgencyDL(const QString& agencyName, const QString& side, const QString& templateId);

    // Deletes the list with its members and default-list rows.
    void deleteList(const QString& listId);

    // Changes whose directory synchronisation did not report success.
    int unconfirmedDirectoryUpdates() const { return m_unconfirmed; }

private:
    void waitForDirectory(const QString& ticket);

    db::Connection m_conn;
    int m_unconfirmed = 0;
};

// The two sides of an agency, as the aliases of their objects name them.
inline const QString adminSide = QStringLiteral("Admin");
inline const QString clientSide = QStringLiteral("Client");

// The alias of the side's objects of the agency: its name, "-" and the side.
QString agencyAlias(const QString& agencyName, const QString& side);

} // namespace talvo::rostavia
