#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace talvo::rostavia {

// Asks the administrator for another server when the wanted one cannot be reached:
// the name picked, or none after Cancel. The main window installs its dialog here.
using ServerPicker = std::function<std::optional<QString>()>;

void setServerPicker(ServerPicker picker);
// Empty until a picker is installed.
const ServerPicker& serverPicker();

} // namespace talvo::rostavia
