#pragma once

#include "server/ServerExport.h"
#include "server/demo/NetworkPlan.h"

namespace talvo::server::demo {

// A network for measurements: 20 servers in the dialing domains East (8 servers), West
// (7) and Central (5), each with locations of every type, holding the given number of
// subscribers in all (at least one per server, its administrator). Subscribers are
// spread evenly over the servers and, like a real directory, are mostly full
// subscribers with some contacts of every kind at the locations of their kind.
TALVO_SERVER_EXPORT NetworkPlan largeNetwork(int subscribers);

} // namespace talvo::server::demo
