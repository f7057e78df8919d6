#include "server/demo/NetworkRegistry.h"

#include "platform/Failure.h"
#include "platform/Registry.h"
#include "platform/database/ServerDirectory.h"
#include "server/demo/NetworkLayout.h"
#include "server/demo/NetworkPlan.h"

#include <QDir>

#include <algorithm>

namespace talvo::server::demo {
namespace {

using platform::Hive;
using platform::Registry;
using platform::RegistryValue;

const QString rostaviaKey = QStringLiteral("Software\\Ardentel\\Rostavia");
const QString vandrelKey = QStringLiteral("Software\\Ardentel\\Vandrel\\1.0");

void writeText(const QString& key, const QString& valueName, const QString& text)
{
    if (!Registry::createKey(Hive::LocalMachine, key)
        || !Registry::writeValue(Hive::LocalMachine, key, valueName, RegistryValue::text(text)))
        throw Failure(unspecifiedFailureNumber,
                      QStringLiteral("Cannot write the registry value \"%1\" of %2.").arg(valueName, key));
}

QString serverKey(const QString& server)
{
    return db::ServerDirectory::serversKey + QLatin1Char('\\') + server;
}

// Servers whose database lay in the network's folder but that the network no longer has.
void removeFormerServers(const NetworkPlan& network, const NetworkLayout& layout)
{
    const QString folder = QDir::cleanPath(layout.folder()) + QLatin1Char('/');
    for (const QString& server : Registry::subKeyNames(Hive::LocalMachine, db::ServerDirectory::serversKey)) {
        const bool current = std::any_of(network.servers.cbegin(), network.servers.cend(),
                                         [&](const ServerPlan& plan) { return plan.name == server; });
        const auto database = Registry::readValue(Hive::LocalMachine, serverKey(server), QStringLiteral("Database"));
        if (!current && database && QDir::cleanPath(database->toText()).startsWith(folder))
            Registry::deleteKey(Hive::LocalMachine, serverKey(server));
    }
}

} // namespace

void registerNetwork(const NetworkPlan& network, const NetworkLayout& layout)
{
    removeFormerServers(network, layout);
    for (const ServerPlan& server : network.servers) {
        writeText(serverKey(server.name), QStringLiteral("Driver"), QStringLiteral("embedded"));
        writeText(serverKey(server.name), QStringLiteral("Database"), layout.databaseFile(server.name));
        writeText(serverKey(server.name), QStringLiteral("Share"), layout.shareFolder(server.name));
    }
    writeText(rostaviaKey, QStringLiteral("TalvoServer"), network.startServer);
    writeText(vandrelKey, QStringLiteral("Root Path"), layout.rootPath(network.onBoxServer));
}

} // namespace talvo::server::demo
