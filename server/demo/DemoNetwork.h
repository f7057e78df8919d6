#pragma once

#include "server/ServerExport.h"

#include <QString>

namespace talvo::server::demo {

struct NetworkPlan;

// What to do when the folder already holds a demo network.
enum class WhenPresent { Refuse, Keep, Replace };

enum class LayoutOutcome { Created, Kept, RegisteredAgain };

TALVO_SERVER_EXPORT bool holdsDemoNetwork(const QString& folder);

// Lays the network out in the folder and registers it on this computer (NetworkRegistry).
// The network is built beside the folder and moved into place whole, so that a failed
// run changes nothing. A network kept in the folder is registered again where its
// entries are missing or point elsewhere (RegisteredAgain). Throws Failure for a path
// that is no folder, a folder that holds anything but a demo network, one that holds a
// demo network when told to refuse, and one whose network to keep has other servers
// than the plan.
TALVO_SERVER_EXPORT LayoutOutcome layOutNetwork(const NetworkPlan& network, const QString& folder,
                                                WhenPresent whenPresent);

} // namespace talvo::server::demo
