#pragma once

#include "common/database/DirectorySyncWait.h"
#include "platform/database/Connection.h"

#include <QString>

#include <functional>

namespace talvo::rostavia {

// Opens the connection to the server's TalvoDb; true when this call opened it without
// errors. A connection that is not closed is left alone (false). When the server cannot
// be reached the server picker is asked for another one: Cancel ends the program with
// a message; a picked server is opened instead and its name left in serverName, and a
// failure of that second open is raised to the caller.
bool openTalvoDB(db::Connection& conn, QString& serverName);

// After Cancel in the server picker: tells the administrator that the program cannot
// run without a server, and ends it.
[[noreturn]] void endForWantOfServer();

// Opens the connection to the TalvoDb of exactly this server, without offering the
// picker: for work that belongs to that server, such as deleting one of its locations.
// True when it opened without errors; a failure is logged and gives false.
bool openTalvoDBWithoutPicker(db::Connection& conn, const QString& serverName);

// Closes rsSubscribers and connTalvo, whichever is open.
void closeTalvoDB();

// Where checkIfTalvoServer reports what it is doing, such as the server picker's status box.
using StatusBox = std::function<void(const QString& text)>;

// True when a test connection to the server's TalvoDb opens without errors.
bool checkIfTalvoServer(const QString& serverName, const StatusBox& statusBox = {});

// The main program's wait for a directory-synchronisation ticket (waitForDirectorySync),
// logged under this module's tag and not traced.
DirSyncOutcome waitforDirSync(const QString& ticket, const db::Connection& conn);

// Capability probes of the connected server's database.
bool determineViewsSupport(const db::Connection& conn);
bool determineBridgeNetworking(const db::Connection& conn);
bool determineTypeTenLocations(const db::Connection& conn);
bool determineAgencySupport(const db::Connection& conn);

} // namespace talvo::rostavia
