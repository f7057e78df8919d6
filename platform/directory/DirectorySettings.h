#pragma once

#include "platform/directory/DirectoryExport.h"
#include "platform/directory/DirectoryPath.h"

#include <QString>

namespace talvo::directory {

// Which directory this computer uses and how it signs in, from the local machine's
// registry key Software\Ardentel\Talvo\Directory:
//   "LDAP URI"            the writable directory that LDAP:// paths reach (ldap://dc1.example.com)
//   "Global Catalog URI"  the read-only global catalog that GC:// paths reach (ldap://dc1.example.com:3268)
//   "Bind Method"         "GSSAPI" (the default: the Kerberos ticket of the user) or "Simple"
//   "Bind DN"             for a simple bind: the distinguished name to sign in as
//   "Password File"       for a simple bind: the file that holds the password (never the
//                         password itself, which stays out of the registry and the logs)
// A path that names a server reaches that server instead: on port 389 for LDAP:// and
// 3268 for GC:// unless the server carries a port of its own.
struct TALVO_DIRECTORY_EXPORT DirectorySettings {
    enum class BindMethod { Kerberos, Simple };

    static const QString registryKey;

    QString ldapUri;
    QString globalCatalogUri;
    BindMethod bindMethod = BindMethod::Kerberos;
    QString bindDn;
    QString passwordFile;

    static DirectorySettings fromRegistry();
    // Throws a Failure when the registry cannot be written.
    void writeToRegistry() const;

    // The LDAP URI that the path reaches; throws the server-down Failure when no
    // directory is configured for it.
    QString uriFor(const DirectoryPath& path) const;
    QString uriFor(DirectoryProvider provider) const;
};

} // namespace talvo::directory
