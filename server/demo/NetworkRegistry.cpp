/*
 * Writes or repairs the local-machine registry entries that point this computer at a planned
 * network. It writes one key per server holding driver, database file and share from the layout, a
 * last-used-server value, and the on-box server's root path. registerNetwork first prunes the keys
 * of servers that left the network while keeping a database in the same folder, then writes
 * everything unconditionally. repairNetworkRegistration rewrites only the values that differ and
 * keeps a last-used server that is already set. Both throw Failure when a write fails.
 */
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
const QString lastUsedServerValue = QStringLiteral("TalvoServer");
const QString rootPathValue = QStringLiteral("Root Path");

// Creates the key first, since a value cannot be written under a missing key; either failure
// throws, naming the value and the key.
void writeText(const QString& key, const QString& valueName, const QString& text)
{
    if (!Registry::createKey(Hive::LocalMachine, key)
        || !Registry::writeValue(Hive::LocalMachine, key, valueName, RegistryValue::text(text)))
        throw Failure(unspecifiedFailureNumber,
                      QStringLiteral("Cannot write the registry value \"%1\" of %2.").arg(valueName, key));
}

QString serverKey(const QString& server)
{
    // A server TALVO1 gets the key <serversKey>\TALVO1 below the server directory's servers key.
    return db::ServerDirectory::serversKey + QLatin1Char('\\') + server;
}

// The values of a server's key: its driver, database and share.
QList<std::pair<QString, QString>> serverEntries(const QString& server, const NetworkLayout& layout)
{
    // The driver is always embedded; the database and share are that server's paths in the layout.
    return {{QStringLiteral("Driver"), QStringLiteral("embedded")},
            {QStringLiteral("Database"), layout.databaseFile(server)},
            {QStringLiteral("Share"), layout.shareFolder(server)}};
}

QString readText(const QString& key, const QString& valueName)
{
    const auto value = Registry::readValue(Hive::LocalMachine, key, valueName);
    // A missing value reads as empty text, so an expected empty text counts as already present.
    return value ? value->toText() : QString();
}

// Writes the text unless the value holds it already; true when it was written.
bool ensureText(const QString& key, const QString& valueName, const QString& text)
{
    // Equal text means no write, which lets a repair tell whether anything changed.
    if (readText(key, valueName) == text)
        return false;
    writeText(key, valueName, text);
    return true;
}

// Servers whose database lay in the network's folder but that the network no longer has.
void removeFormerServers(const NetworkPlan& network, const NetworkLayout& layout)
{
    // Cleaning both paths and appending "/" keeps the prefix test exact: a folder /a/net does not
    // match a database below /a/net2.
    const QString folder = QDir::cleanPath(layout.folder()) + QLatin1Char('/');
    for (const QString& server : Registry::subKeyNames(Hive::LocalMachine, db::ServerDirectory::serversKey)) {
        const bool current = std::any_of(network.servers.cbegin(), network.servers.cend(),
                                         [&](const ServerPlan& plan) { return plan.name == server; });
        const auto database = Registry::readValue(Hive::LocalMachine, serverKey(server), QStringLiteral("Database"));
        // Only the keys of servers missing from the plan whose Database lies below this folder are
        // deleted; servers registered from other folders stay.
        if (!current && database && QDir::cleanPath(database->toText()).startsWith(folder))
            Registry::deleteKey(Hive::LocalMachine, serverKey(server));
    }
}

} // namespace

void registerNetwork(const NetworkPlan& network, const NetworkLayout& layout)
{
    // Pruning runs first and skips every current server, whose keys are then written anew.
    removeFormerServers(network, layout);
    for (const ServerPlan& server : network.servers)
        for (const auto& [valueName, text] : serverEntries(server.name, layout))
            writeText(serverKey(server.name), valueName, text);
    // Unlike the repair, this always replaces any last used server with the start server.
    writeText(rostaviaKey, lastUsedServerValue, network.startServer);
    writeText(vandrelKey, rootPathValue, layout.rootPath(network.onBoxServer));
}

bool repairNetworkRegistration(const NetworkPlan& network, const NetworkLayout& layout)
{
    // Unread, every entry would look missing and be written over what the file holds.
    if (!Registry::hiveIsReadable(Hive::LocalMachine))
        throw Failure(unspecifiedFailureNumber, QStringLiteral("The registry file %1 cannot be read.")
                                                    .arg(Registry::hiveFilePath(Hive::LocalMachine)));
    bool repaired = false;
    // ensureText is called before "|| repaired", so short-circuiting never skips a write once
    // something was repaired.
    for (const ServerPlan& server : network.servers)
        for (const auto& [valueName, text] : serverEntries(server.name, layout))
            repaired = ensureText(serverKey(server.name), valueName, text) || repaired;
    // Only a missing or empty last used server is replaced; one chosen since then stays, even when
    // it differs from the start server.
    if (readText(rostaviaKey, lastUsedServerValue).isEmpty()) {
        writeText(rostaviaKey, lastUsedServerValue, network.startServer);
        repaired = true;
    }
    // The call again comes first, so the root path is checked even when earlier entries were
    // already repaired.
    return ensureText(vandrelKey, rootPathValue, layout.rootPath(network.onBoxServer)) || repaired;
}

} // namespace talvo::server::demo
