#pragma once

#include "platform/database/Command.h"
#include "platform/database/Connection.h"

#include <QString>

namespace talvo {

// A command that runs the server's stored procedure on the connection, with the
// procedure's parameters fetched from the server, to be set by name.
db::Command procedureCommand(const db::Connection& connection, const QString& procedure);

} // namespace talvo
