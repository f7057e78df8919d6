#pragma once

#include "platform/database/Driver.h"
#include "server/procedures/Procedure.h"

namespace talvo::server {

class ServerControls;
class SqliteDatabase;

// The procedure's parameters as callers ask for them: "@RETURN_VALUE" first.
QList<db::ParameterInfo> describeParameters(const Procedure& procedure);

// Runs the procedure for a caller: converts the caller's values to the declared types,
// fills in the defaults, refuses unknown and missing parameters, writes the journal,
// applies the server's "raises error" switch and undoes the procedure's work when it
// fails. The work joins the caller's transaction.
db::ProcedureResult runProcedure(const Procedure& procedure, const QList<db::ArgumentValue>& arguments,
                                 SqliteDatabase& database, ServerControls& controls);

} // namespace talvo::server
