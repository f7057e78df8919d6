#pragma once

#include "server/ServerExport.h"

namespace talvo::server {

// Makes embedded servers reachable through the database layer as the driver "embedded":
// a target's location is the server's database file.
TALVO_SERVER_EXPORT void registerEmbeddedDriver();

} // namespace talvo::server
