#pragma once

#include "platform/database/Connection.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The control's connection to the import server's TalvoDb and the small look-ups made on
// it. Every value reaches the server as a bound parameter.
namespace talvo::importcontrol {

// Opens the connection to the server's TalvoDb with the process's own account. A
// connection that is open to that server already (any case) is kept; one that is open
// to another server is closed and opened to this one, so that nothing meant for one
// server reaches another. False for an empty name (logged), and for a server that cannot
// be reached or refuses the login (not logged); any other failure is logged.
bool openTalvoDB(db::Connection& conn, const QString& serverName);

// Whether the server takes bridge data: its schema is 3.11 or later and some subscriber of
// its network has a remote node id. False when the database cannot be read (logged).
bool determineBridgeNetworking(const db::Connection& conn);

// One subscriber template of the import server.
struct classTemplates {
    QString strAlias;
    QString strCOSObjectId;
};

// The server's subscriber templates under their text names, in the order the server
// returns them. Names are compared exactly; a later template with a name already taken
// is left out (logged). Empty when the templates cannot be read (logged).
using TemplateList = QList<std::pair<QString, classTemplates>>;
TemplateList getTemplates(const db::Connection& conn);

// The home server of the subscriber linked to that directory user; empty when there is
// none, or when the look-up failed (logged).
QString getServerFromSubscriberDirId(const QString& directoryId, const db::Connection& conn);

// The dialing domain of the server's own undeletable location: empty when it has none;
// none when it could not be read (logged).
std::optional<QString> getDialingDomain(const db::Connection& conn);

// Whether the location is one of the server's own. A failing query is raised to the
// caller.
bool isLocalLocation(const QVariant& locationObjectId, const db::Connection& conn);

} // namespace talvo::importcontrol
