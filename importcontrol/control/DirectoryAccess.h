#pragma once

#include "common/util/Dictionary.h"
#include "platform/database/Connection.h"
#include "platform/directory/DirectoryConnection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace talvo::importcontrol {

// The attribute whose presence makes a directory user a subscriber: the location object
// id of the Talvo server that owns the user.
inline const QString subscriberAttribute = QStringLiteral("marroOvluUMLocationObjectId");

// The rows of a directory query read to their end, for a caller that goes through them
// more than once: each row's values in the order of the columns.
struct ReadRows {
    QStringList columns;
    QList<QVariantList> rows;

    // The row's value of the column; an invalid value for a column the query did not select.
    QVariant value(qsizetype row, const QString& column) const;
};

// The control's only way into the directory: its connection, the one-level queries
// behind the container tree and the user grid, the reading of one user into a user-info
// dictionary, and the removal of a user's subscriber properties.
class DirectoryAccess {
public:
    // Connects anew with the directory settings of this computer; the queries before it
    // use the settings read at their first use.
    void openADConnection();

    // The mail-enabled users directly in the container, in pages of 10, with the columns
    // AdsPath, displayName, mailNickname, givenName, sn, telephoneNumber, marroOvluDtmfId,
    // marroOvluObjectType and the subscriber attribute, by which the grid tells a
    // subscriber's row; none when the query fails (logged).
    std::optional<directory::DirectoryRows> getADUsers(const QString& containerPath);
    // The organisational units and containers directly in the container, with AdsPath
    // and cn, read whole and dumped into the log (at level 3); none when the query fails,
    // and those read before a page that cannot be fetched (both logged).
    std::optional<ReadRows> ADTvGetContainers(const QString& containerPath);
    // Why the last of those queries failed; empty when it ran.
    const QString& lastQueryFailure() const { return m_lastQueryFailure; }

    // A new user-info dictionary of the user at the path. An attribute the user lacks
    // leaves its key at the default; any other failure is logged, and so is a user that
    // cannot be bound, whose dictionary then holds the defaults only.
    Dictionary getADUserInfo(const QString& userPath);

    // After asking the administrator, clears the user's subscriber attribute
    // (marroOvluUMLocationObjectId). A global catalog path that refuses the write is
    // written through the user's LDAP:// path instead, without asking again, and the
    // path is left rewritten. True only when the directory took the write; a refusal
    // or failure is logged and told to the administrator.
    bool removeTalvoPropertiesFromUser(QString& userPath, const db::Connection& importServer);

private:
    // The user whose subscriber attribute a removal clears, as its question and log name it.
    struct UserToClear {
        QString displayName;
        QString directoryId;
        QString homeServer; // of the user's subscriber on the import server's network; empty when none
    };

    directory::DirectoryConnection& connection();
    std::optional<directory::DirectoryRows> runQuery(const QString& queryText, const QString& tag);
    static UserToClear describeUser(const directory::DirectoryObject& user, const db::Connection& importServer);
    static bool confirmRemoval(const UserToClear& user);
    // One pass of the removal; throws what the directory raises. The first pass describes
    // the user and asks; false when the administrator says no.
    bool removeOnce(const QString& userPath, const db::Connection& importServer,
                    std::optional<UserToClear>& described);

    std::optional<directory::DirectoryConnection> m_connection;
    QString m_lastQueryFailure;
};

// An attribute's value as the grid and the user-info dictionary show it: the values of a
// multi-valued attribute joined by "; ".
QString attributeText(const QVariant& value);

// A user-info dictionary with its eleven keys at their defaults: texts empty,
// IsSubscriber false.
Dictionary newUserInfoDictionary();

// The first component of the distinguished name (split at every comma) whose lower case
// holds the search text, or with fNext the component after it; empty when none does.
// Throws a subscript failure when fNext asks for the component after the last.
QString getDnComponent(const QString& distinguishedName, const QString& searchText, bool fNext);

// The text with every apostrophe doubled, for a path between apostrophes in a query.
QString quoteForQuery(const QString& text);

} // namespace talvo::importcontrol
