#pragma once

#include "server/ServerExport.h"

#include <QString>

namespace talvo::server {

// Makes a new server database file with the server's tables, views and triggers and no
// rows but the server's own name ('@ServerName' in TalvoSetupParameters). Throws Fail
// when the file exists already or cannot be made; a failed attempt leaves no file.
TALVO_SERVER_EXPORT void createServerDatabase(const QString& path, const QString& serverName);

} // namespace talvo::server
