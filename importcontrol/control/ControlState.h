#pragma once

#include "platform/database/Connection.h"

namespace talvo::importcontrol {

// What every instance of the control shares in the process.
struct ControlState {
    // The connection to the import server's TalvoDb, opened by ImportUsers.
    db::Connection cnTalvo;
    // The import server takes bridge data (node serial number and legacy mailbox id).
    bool fBridgeNetworking = false;
    // Set when the control is hidden: a running user listing stops at its next check.
    bool fStopFetch = false;
};

ControlState& controlState();

} // namespace talvo::importcontrol
