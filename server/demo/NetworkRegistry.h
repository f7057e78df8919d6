#pragma once

namespace talvo::server::demo {

struct NetworkPlan;
class NetworkLayout;

// Makes this computer a workstation of the network (local machine):
//   Software\Ardentel\Talvo\Servers\<SERVER>  "Driver" embedded, "Database", "Share"
//   Software\Ardentel\Rostavia                "TalvoServer": the network's start server
//   Software\Ardentel\Vandrel\1.0             "Root Path": the on-box server's folder
// Entries of servers that were laid out in the same folder before and are no longer
// part of the network are removed. Throws Failure when the registry cannot be written.
void registerNetwork(const NetworkPlan& network, const NetworkLayout& layout);

// Writes again the entries of a network laid out earlier that are missing or point
// elsewhere; a last used server that is set stays. True when anything was written.
// Throws Failure when the registry cannot be read or written.
bool repairNetworkRegistration(const NetworkPlan& network, const NetworkLayout& layout);

} // namespace talvo::server::demo
