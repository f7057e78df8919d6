#pragma once

#include "common/database/DirectorySyncWait.h"
#include "platform/database/Connection.h"

#include <QString>

// What an import does after its commit: wait for the directory synchronisation, check
// that the new subscriber is linked to its directory user, and, when it is not, bring the
// server's own account of the synchronisation into the control's log.
namespace talvo::importcontrol {

// Waits for the ticket handed to the creation procedure on the connection and removes its
// row (waitForDirectorySync); a success is logged as well. The server may write the row
// after the commit, so a read that finds none yet reads on up to the bound.
DirSyncOutcome waitforDirSync(const QString& ticket, const db::Connection& conn);

// Whether the subscriber has received its directory id. False when the check failed
// (logged).
bool doublecheckDirectorySync(const QString& subscriberObjectId, const db::Connection& conn);

// Copies the last section of the server's directory-synchronisation log (SQLSYNC.TXT in
// LOGS beside the server's share folder) into the control's log, one line each. False when
// the server has no log that this computer can read (logged); a log without a section to
// copy is logged and counts as read.
bool appendSqlSynkLog(const QString& serverName);

} // namespace talvo::importcontrol
