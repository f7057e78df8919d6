#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <QStringList>

namespace talvo::platform {

// The SQL servers the network announces: on this platform the servers registered on
// this computer under Software\Ardentel\Talvo\Servers (local machine), in the order
// they were registered. The registered network is one domain, so every domain asked
// for (the empty text being the workstation's own) announces the same servers.
class TALVO_PLATFORM_EXPORT classServers {
public:
    QStringList getServers(const QString& domain = {}) const;
};

} // namespace talvo::platform
