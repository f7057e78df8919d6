#pragma once

#include "platform/directory/DirectoryExport.h"

#include <QString>

namespace talvo::directory {

// Which face of the directory a path reaches: the writable directory of a domain, or
// the forest's read-only global catalog.
enum class DirectoryProvider { Ldap, GlobalCatalog };

// A directory path: "LDAP://[server/]dn" or "GC://[server/]dn". The provider's name is
// written in exactly that case; a "/" inside the distinguished name is written "\/".
// Without a "/", a text holding "=" is a distinguished name and any other a server.
class TALVO_DIRECTORY_EXPORT DirectoryPath {
public:
    DirectoryPath(DirectoryProvider provider, QString server, QString distinguishedName);

    // Throws the bad-pathname Failure for any other text, and for a distinguished name
    // that cannot be read.
    static DirectoryPath parse(const QString& text);

    DirectoryProvider provider() const { return m_provider; }
    // Empty for the directory the settings name.
    const QString& server() const { return m_server; }
    const QString& distinguishedName() const { return m_distinguishedName; }

    // The path of another object reached the same way.
    DirectoryPath withDistinguishedName(const QString& distinguishedName) const;
    QString toString() const;

private:
    DirectoryProvider m_provider;
    QString m_server;
    QString m_distinguishedName;
};

} // namespace talvo::directory
