#pragma once

#include <QString>

namespace talvo::server {

// Fails a statement or procedure call as a server does: ErrorsInCommand with the
// server's text and, when it has one, the server's own error number.
[[noreturn]] void raiseCommandError(const QString& text, int nativeError = 0);

} // namespace talvo::server
