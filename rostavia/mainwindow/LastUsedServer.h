#pragma once

#include <QString>

namespace talvo::rostavia {

// Makes the server the one the next start connects to. When the registry value cannot
// be written, the administrator is told that the server is used now but not remembered.
void rememberLastUsedServer(const QString& server);

} // namespace talvo::rostavia
