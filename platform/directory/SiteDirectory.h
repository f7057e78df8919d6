#pragma once

#include "platform/directory/DirectoryExport.h"
#include "platform/directory/DirectorySettings.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace talvo::directory {

class LdapSession;

// The forest's sites and the domains in them, read through a global catalog from the
// configuration naming context, in place of the directory service's site calls:
//   sites: the site objects below CN=Sites;
//   domains in a site: the domain naming contexts held by the directory servers of the
//     site (msDS-HasDomainNCs of the NTDS settings below the site's CN=Servers);
//   a domain's DNS name: dnsRoot of the partition (crossRef below CN=Partitions) whose
//     nCName is the domain's distinguished name.
// Every failure is thrown as a Failure.
class TALVO_DIRECTORY_EXPORT SiteDirectory {
public:
    // Binds to the global catalog that the settings name and reads where the
    // configuration naming context is.
    explicit SiteDirectory(const DirectorySettings& settings);
    ~SiteDirectory();
    SiteDirectory(const SiteDirectory&) = delete;
    SiteDirectory& operator=(const SiteDirectory&) = delete;

    // The distinguished names of the sites, in the directory's order.
    QStringList sites();
    // The distinguished names of the domains in the site, each once, in the directory's
    // order; none for a site without directory servers.
    QStringList domainsInSite(const QString& siteName);
    // The domain part of the domain's canonical name ("west.talvo.test"); none when no
    // partition of the forest has that name.
    std::optional<QString> dnsNameOfDomain(const QString& domainName);

private:
    std::unique_ptr<LdapSession> m_session;
    QString m_configurationNamingContext;
};

} // namespace talvo::directory
