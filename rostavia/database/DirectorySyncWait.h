#pragma once

#include "common/database/DirectorySyncWait.h"
#include "platform/database/Connection.h"

#include <QString>

namespace talvo::rostavia {

// The main program's wait for a directory-synchronisation ticket (waitForDirectorySync),
// logged under its own module's tag and not traced.
DirSyncOutcome waitforDirSync(const QString& ticket, const db::Connection& conn);

} // namespace talvo::rostavia
