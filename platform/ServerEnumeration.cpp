/*
 * Every domain is answered alike: the subkey names under Servers in the local-machine hive.
 */
#include "platform/ServerEnumeration.h"

#include "platform/Registry.h"

namespace talvo::platform {

QStringList classServers::getServers(const QString&) const
{
    return Registry::subKeyNames(Hive::LocalMachine, QStringLiteral("Software\\Ardentel\\Talvo\\Servers"));
}

} // namespace talvo::platform
