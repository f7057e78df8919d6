/*
 * Answers site and domain questions with searches over one global catalog session opened at
 * construction. The constructor reads the configuration naming context from the root entry. sites
 * and dnsNameOfDomain build their search bases under that context, while domainsInSite takes the
 * site's distinguished name as it is given. Attribute values pass through distinctValues, which
 * drops repeats that differ only in case.
 */
#include "platform/directory/SiteDirectory.h"

#include "platform/directory/DirectoryErrors.h"
#include "platform/directory/LdapFilter.h"
#include "platform/directory/LdapSession.h"

namespace talvo::directory {
namespace {

// The values of the attribute in the entries, in order, each once.
QStringList distinctValues(const QList<DirectoryEntry>& entries, const QString& attribute)
{
    QStringList values;
    for (const DirectoryEntry& entry : entries)
        for (const QByteArray& value : entry.attributes.value(attribute.toLower())) {
            const QString text = QString::fromUtf8(value);
            // The comparison ignores case, so "DC=West" arriving after "dc=west" is dropped and
            // the first spelling is kept.
            if (!values.contains(text, Qt::CaseInsensitive))
                values.append(text);
        }
    return values;
}

} // namespace

SiteDirectory::SiteDirectory(const DirectorySettings& settings)
    : m_session(std::make_unique<LdapSession>(settings.uriFor(DirectoryProvider::GlobalCatalog), settings))
{
    const QString attribute = QStringLiteral("configurationNamingContext");
    // A base search on the empty distinguished name reads the root entry, which is the entry that
    // names the configuration naming context.
    const LdapSession::Page root =
        m_session->search({QString(), SearchScope::Base, QStringLiteral("(objectClass=*)"), {attribute}}, 0);
    const QStringList names = distinctValues(root.entries, attribute);
    if (names.isEmpty())
        throw directoryFailure(errors::noSuchAttribute,
                               QStringLiteral("The directory names no configuration naming context."));
    // When several values come back, the first one is used.
    m_configurationNamingContext = names.constFirst();
}

SiteDirectory::~SiteDirectory() = default;

QStringList SiteDirectory::sites()
{
    // The attribute "1.1" asks for no attributes at all, since only the entries' distinguished
    // names are needed.
    const LdapSession::Page page = m_session->search({QStringLiteral("CN=Sites,") + m_configurationNamingContext,
                                                      SearchScope::OneLevel, QStringLiteral("(objectClass=site)"),
                                                      {QStringLiteral("1.1")}},
                                                     0);
    QStringList names;
    for (const DirectoryEntry& entry : page.entries)
        names.append(entry.distinguishedName);
    return names;
}

QStringList SiteDirectory::domainsInSite(const QString& siteName)
{
    const QString attribute = QStringLiteral("msDS-HasDomainNCs");
    try {
        // The base is formed by prefixing the name as given, so "CN=West,CN=Sites,..." becomes
        // "CN=Servers,CN=West,CN=Sites,...".
        const LdapSession::Page page = m_session->search(
            {QStringLiteral("CN=Servers,") + siteName, SearchScope::Subtree, QStringLiteral("(objectClass=nTDSDSA)"),
             {attribute}},
            0);
        return distinctValues(page.entries, attribute);
    } catch (const Failure& failure) {
        // A site that never had a directory server has no CN=Servers either.
        if (failure.number() == errors::noSuchObject)
            return {};
        throw;
    }
}

std::optional<QString> SiteDirectory::dnsNameOfDomain(const QString& domainName)
{
    const QString attribute = QStringLiteral("dnsRoot");
    // The domain's distinguished name goes through equalityFilter before it is placed inside the
    // crossRef filter.
    const LdapSession::Page page = m_session->search(
        {QStringLiteral("CN=Partitions,") + m_configurationNamingContext, SearchScope::OneLevel,
         QStringLiteral("(&(objectClass=crossRef)%1)").arg(equalityFilter(QStringLiteral("nCName"), domainName)),
         {attribute}},
        0);
    const QStringList names = distinctValues(page.entries, attribute);
    // A domain with no matching partition, or a partition without dnsRoot, gives nullopt rather
    // than a Failure.
    if (names.isEmpty())
        return std::nullopt;
    return names.constFirst();
}

} // namespace talvo::directory
