#pragma once

#include "platform/directory/DirectoryEntry.h"
#include "platform/directory/DirectoryExport.h"
#include "platform/directory/DirectorySettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct ldap;

namespace talvo::directory {

// How far below its base a search looks; the numbers are the directory provider's
// "SearchScope" values, which LDAP numbers alike.
enum class SearchScope { Base = 0, OneLevel = 1, Subtree = 2 };

struct SearchRequest {
    QString base;
    SearchScope scope = SearchScope::Subtree;
    QString filter = QStringLiteral("(objectClass=*)");
    QStringList attributes; // empty: every user attribute
};

// The new values of one attribute; none clears it (an attribute that is not there
// stays away, which is no failure).
struct AttributeChange {
    QString attribute;
    QStringList values;
};

// One connection to one LDAP server, bound as the settings say. Every failure is
// thrown as a Failure with the number of its LDAP result code.
class TALVO_DIRECTORY_EXPORT LdapSession {
public:
    LdapSession(const QString& uri, const DirectorySettings& settings);
    ~LdapSession();
    LdapSession(const LdapSession&) = delete;
    LdapSession& operator=(const LdapSession&) = delete;

    const QString& uri() const { return m_uri; }

    struct Page {
        QList<DirectoryEntry> entries;
        QByteArray cookie; // empty after the last page
    };

    // The next page of the search: at most pageSize entries (0: every entry at once),
    // following the page whose cookie is given (empty for the first page).
    Page search(const SearchRequest& request, int pageSize, const QByteArray& cookie = {});

    void modify(const QString& distinguishedName, const QList<AttributeChange>& changes);

    // Who the server took the bind to be, as its "Who am I?" operation answers: "dn:"
    // and the entry that a Kerberos principal was mapped to, or an empty text for an
    // anonymous bind.
    QString boundIdentity() const;

private:
    void bind(const DirectorySettings& settings);
    [[noreturn]] void fail(int resultCode) const;

    QString m_uri;
    ldap* m_ldap = nullptr;
};

} // namespace talvo::directory
