/*
 * Parses and prints directory paths of the form "PREFIX[server/]dn". Both directions share one
 * table of provider prefixes. parse finds the first unescaped "/" to split the server from the
 * distinguished name and turns "\/" back into "/"; toString escapes every "/" in the name again.
 * Text the parser cannot read raises the bad-pathname failure.
 */
#include "platform/directory/DirectoryPath.h"

#include "platform/directory/DirectoryErrors.h"
#include "platform/directory/DistinguishedName.h"

#include <array>

namespace talvo::directory {
namespace {

struct ProviderPrefix {
    DirectoryProvider provider;
    QLatin1StringView prefix;
};

constexpr std::array providerPrefixes{
    ProviderPrefix{DirectoryProvider::Ldap, QLatin1StringView("LDAP://")},
    ProviderPrefix{DirectoryProvider::GlobalCatalog, QLatin1StringView("GC://")},
};

QLatin1StringView prefixOf(DirectoryProvider provider)
{
    for (const ProviderPrefix& known : providerPrefixes)
        if (known.provider == provider)
            return known.prefix;
    return {};
}

[[noreturn]] void refusePath(const QString& text)
{
    throw directoryFailure(errors::badPathname, QStringLiteral("An invalid directory pathname was passed: %1").arg(text));
}

// The position of the first "/" that is not escaped, or -1.
qsizetype serverSeparator(const QString& rest)
{
    for (qsizetype at = 0; at < rest.size(); ++at) {
        if (rest.at(at) == QLatin1Char('\\'))
            ++at;
        else if (rest.at(at) == QLatin1Char('/'))
            return at;
    }
    return -1;
}

QString unescapeSlashes(QString name)
{
    return name.replace(QLatin1String("\\/"), QLatin1String("/"));
}

QString escapeSlashes(QString name)
{
    return name.replace(QLatin1String("/"), QLatin1String("\\/"));
}

} // namespace

DirectoryPath::DirectoryPath(DirectoryProvider provider, QString server, QString distinguishedName)
    : m_provider(provider), m_server(std::move(server)), m_distinguishedName(std::move(distinguishedName))
{
}

DirectoryPath DirectoryPath::parse(const QString& text)
{
    for (const ProviderPrefix& known : providerPrefixes) {
        if (!text.startsWith(known.prefix, Qt::CaseSensitive))
            continue;
        const QString rest = text.mid(known.prefix.size());
        const qsizetype separator = serverSeparator(rest);
        QString server;
        QString name;
        if (separator >= 0) {
            server = rest.left(separator);
            name = unescapeSlashes(rest.mid(separator + 1));
        } else if (rest.contains(QLatin1Char('='))) {
            name = unescapeSlashes(rest);
        } else {
            server = rest;
        }
        if ((separator >= 0 && server.isEmpty()) || !DistinguishedName::parse(name))
            refusePath(text);
        return DirectoryPath(known.provider, server, name);
    }
    // Reached when no prefix matched.
    refusePath(text);
}

DirectoryPath DirectoryPath::withDistinguishedName(const QString& distinguishedName) const
{
    return DirectoryPath(m_provider, m_server, distinguishedName);
}

QString DirectoryPath::toString() const
{
    QString text = prefixOf(m_provider);
    // With no server, only the escaped name follows the prefix. A server with no name gets no
    // trailing "/", which mirrors the server-only case in parse.
    if (m_server.isEmpty())
        return text + escapeSlashes(m_distinguishedName);
    text += m_server;
    return m_distinguishedName.isEmpty() ? text : text + QLatin1Char('/') + escapeSlashes(m_distinguishedName);
}

} // namespace talvo::directory
