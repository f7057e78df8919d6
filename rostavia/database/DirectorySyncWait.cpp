/*
 * Forwards to waitForDirectorySync with this module's routine tag and with tracing off.
 */
#include "rostavia/database/DirectorySyncWait.h"

namespace talvo::rostavia {

DirSyncOutcome waitforDirSync(const QString& ticket, const db::Connection& conn)
{
    return waitForDirectorySync(ticket, conn, QStringLiteral("[mdlTalvoDatabase]waitforDirSync"), Tracing::Untraced);
}

} // namespace talvo::rostavia
