#pragma once

#include "server/ServerExport.h"
#include "server/demo/NetworkPlan.h"

namespace talvo::server::demo {

// The demo network the suite is shown and tested with: TALVO1 and TALVO2 in the dialing
// domain East, TALVO3 in West, and TALVO9, which belongs to no dialing domain and cannot
// be reached. Each object is there to show one behaviour of the suite.
TALVO_SERVER_EXPORT NetworkPlan seedNetwork();

} // namespace talvo::server::demo
