/*
 * Builds a stored-procedure command on the connection; the procedure is named and typed before the
 * refresh, which asks the server for that procedure's parameters.
 */
#include "common/database/ProcedureCommand.h"

namespace talvo {

db::Command procedureCommand(const db::Connection& connection, const QString& procedure)
{
    db::Command command;
    command.setActiveConnection(connection);
    command.setCommandType(db::CommandType::StoredProc);
    command.setCommandText(procedure);
    command.parameters().refresh();
    return command;
}

} // namespace talvo
