#pragma once

#include "server/dialect/Dialect.h"
#include "server/dialect/SqlTokens.h"

#include <optional>

namespace talvo::server {

// Reads "EXEC[UTE] name @a = value, ..." with values as literals, NULL or "?". Returns
// nullopt for any other statement; throws a talvo::Failure (ErrorsInCommand) for an EXEC
// it cannot read.
std::optional<ProcedureCallText> readProcedureCall(const SqlTokens& tokens);

} // namespace talvo::server
