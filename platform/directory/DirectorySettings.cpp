/*
 * Keeps the directory settings as text values under one key of the local machine's registry and
 * turns them into server addresses. fromRegistry reads each value, and a missing one becomes empty
 * text. writeToRegistry creates the key, then writes all five values and throws a Failure at the
 * first one it cannot write. uriFor picks the address for a path: a server named in the path wins;
 * otherwise it uses the configured URI of the path's provider, and an empty one is reported as the
 * server being down.
 */
#include "platform/directory/DirectorySettings.h"

#include "platform/Registry.h"
#include "platform/directory/DirectoryErrors.h"

namespace talvo::directory {
namespace {

using platform::Hive;
using platform::Registry;
using platform::RegistryValue;

const QString ldapUriValue = QStringLiteral("LDAP URI");
const QString globalCatalogUriValue = QStringLiteral("Global Catalog URI");
const QString bindMethodValue = QStringLiteral("Bind Method");
const QString bindDnValue = QStringLiteral("Bind DN");
const QString passwordFileValue = QStringLiteral("Password File");
const QString simpleBind = QStringLiteral("Simple");
const QString kerberosBind = QStringLiteral("GSSAPI");

// A value that the registry does not return comes back as the empty text, which uriFor later
// reports as an unconfigured directory.
QString readText(const QString& valueName)
{
    const std::optional<RegistryValue> value =
        Registry::readValue(Hive::LocalMachine, DirectorySettings::registryKey, valueName);
    return value ? value->toText() : QString();
}

void writeText(const QString& valueName, const QString& text)
{
    if (!Registry::writeValue(Hive::LocalMachine, DirectorySettings::registryKey, valueName,
                              RegistryValue::text(text)))
        throw directoryFailure(unspecifiedFailureNumber, QStringLiteral("Cannot write the registry value \"%1\" of %2.")
                                                             .arg(valueName, DirectorySettings::registryKey));
}

} // namespace

const QString DirectorySettings::registryKey = QStringLiteral("Software\\Ardentel\\Talvo\\Directory");

DirectorySettings DirectorySettings::fromRegistry()
{
    DirectorySettings settings;
    settings.ldapUri = readText(ldapUriValue);
    settings.globalCatalogUri = readText(globalCatalogUriValue);
    // Only "Simple", in any letter case, selects a simple bind; an empty, missing or unknown value
    // falls back to Kerberos.
    settings.bindMethod = readText(bindMethodValue).compare(simpleBind, Qt::CaseInsensitive) == 0
                              ? BindMethod::Simple
                              : BindMethod::Kerberos;
    settings.bindDn = readText(bindDnValue);
    settings.passwordFile = readText(passwordFileValue);
    return settings;
}

void DirectorySettings::writeToRegistry() const
{
    if (!Registry::createKey(Hive::LocalMachine, registryKey))
        throw directoryFailure(unspecifiedFailureNumber, QStringLiteral("Cannot create the registry key %1.").arg(registryKey));
    writeText(ldapUriValue, ldapUri);
    writeText(globalCatalogUriValue, globalCatalogUri);
    writeText(bindMethodValue, bindMethod == BindMethod::Simple ? simpleBind : kerberosBind);
    writeText(bindDnValue, bindDn);
    writeText(passwordFileValue, passwordFile);
}

QString DirectorySettings::uriFor(const DirectoryPath& path) const
{
    if (path.server().isEmpty())
        return uriFor(path.provider());
    const bool hasPort = path.server().contains(QLatin1Char(':'));
    const QString port = path.provider() == DirectoryProvider::GlobalCatalog ? QStringLiteral(":3268") : QString();
    return QStringLiteral("ldap://") + path.server() + (hasPort ? QString() : port);
}

QString DirectorySettings::uriFor(DirectoryProvider provider) const
{
    const bool globalCatalog = provider == DirectoryProvider::GlobalCatalog;
    const QString& uri = globalCatalog ? globalCatalogUri : ldapUri;
    if (uri.isEmpty())
        throw directoryFailure(errors::serverDown,
                               QStringLiteral("No directory is configured: the registry value \"%1\" of %2 is empty.")
                                   .arg(globalCatalog ? globalCatalogUriValue : ldapUriValue, registryKey));
    return uri;
}

} // namespace talvo::directory
