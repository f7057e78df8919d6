/*
 * Stores the last used server under the program's key in HKEY_LOCAL_MACHINE. When the stored value
 * cannot be confirmed, it warns the user and names the server, the value and the key.
 */
#include "rostavia/mainwindow/LastUsedServer.h"

#include "common/module/Module.h"
#include "common/registry/RegistryAPI.h"
#include "platform/Failure.h"
#include "platform/MessageBoxService.h"

namespace talvo::rostavia {
namespace {

const QString rostaviaKey = QStringLiteral("Software\\Ardentel\\Rostavia");
const QString serverValueName = QStringLiteral("TalvoServer");

bool writeLastUsedServer(const QString& server)
{
    // Creating the key first means a missing key does not make the write fail; a Failure here
    // returns false and skips the write.
    try {
        createRegistryKey(HKEY_LOCAL_MACHINE, rostaviaKey);
    } catch (const Failure&) {
        // The key can neither be found nor created (1001).
        return false;
    }
    setRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, serverValueName, REG_SZ, server);
    // The write reports a failure only to the log, so the value is read back.
    return getRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, serverValueName, REG_SZ, QString()).toString() == server;
}

void tellNotRemembered(const QString& server)
{
    platform::MessageBoxRequest request;
    // The message names the exact value and key, so the administrator knows which registry entry
    // to check.
    request.text = QStringLiteral("%1 is used now, but it could not be remembered for the next start: the registry "
                                  "value %2 of HKEY_LOCAL_MACHINE\\%3 cannot be written.")
                       .arg(server, serverValueName, rostaviaKey);
    request.title = Module::name();
    request.icon = platform::MessageIcon::Exclamation;
    platform::MessageBoxService::ask(request);
}

} // namespace

void rememberLastUsedServer(const QString& server)
{
    if (!writeLastUsedServer(server))
        tellNotRemembered(server);
}

} // namespace talvo::rostavia
