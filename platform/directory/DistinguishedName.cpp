#include "platform/directory/DistinguishedName.h"

#include <ldap.h>

namespace talvo::directory {
namespace {

// The texts between the commas that separate the relative names of a name that parsed:
// a comma after a backslash belongs to a value.
QStringList relativeNames(const QString& text)
{
    QStringList names;
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('\\')) {
            ++at;
        } else if (c == QLatin1Char(',')) {
            names.append(text.mid(start, at - start));
            start = at + 1;
        }
    }
    if (!text.isEmpty())
        names.append(text.mid(start));
    return names;
}

} // namespace

std::optional<DistinguishedName> DistinguishedName::parse(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    LDAPDN parsed = nullptr;
    if (ldap_str2dn(utf8.constData(), &parsed, LDAP_DN_FORMAT_LDAPV3) != LDAP_SUCCESS)
        return std::nullopt;
    ldap_dnfree(parsed);
    return DistinguishedName(relativeNames(text));
}

} // namespace talvo::directory
