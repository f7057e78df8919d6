#include "platform/directory/DistinguishedName.h"

#include <ldap.h>

#include <memory>

namespace talvo::directory {
namespace {

struct DnRelease {
    void operator()(LDAPDN dn) const { ldap_dnfree(dn); }
};
using ParsedDn = std::unique_ptr<LDAPRDN, DnRelease>;

struct TextRelease {
    void operator()(char* text) const { ldap_memfree(text); }
};
using LdapText = std::unique_ptr<char, TextRelease>;

} // namespace

std::optional<DistinguishedName> DistinguishedName::parse(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    LDAPDN parsed = nullptr;
    if (ldap_str2dn(utf8.constData(), &parsed, LDAP_DN_FORMAT_LDAPV3) != LDAP_SUCCESS)
        return std::nullopt;
    const ParsedDn owner(parsed);
    QStringList components;
    for (LDAPRDN* rdn = parsed; rdn != nullptr && *rdn != nullptr; ++rdn) {
        char* written = nullptr;
        if (ldap_rdn2str(*rdn, &written, LDAP_DN_FORMAT_LDAPV3 | LDAP_DN_PRETTY) != LDAP_SUCCESS)
            return std::nullopt;
        const LdapText owned(written);
        components.append(QString::fromUtf8(written));
    }
    return DistinguishedName(std::move(components));
}

} // namespace talvo::directory
