#pragma once

#include <QString>

namespace talvo::importcontrol {

// The keys of a directory user's dictionary: what the directory gives, what the Import
// Subscriber dialog adds, and what an import adds.
namespace UserInfoKey {
inline const QString Alias = QStringLiteral("Alias");
inline const QString FirstName = QStringLiteral("FirstName");
inline const QString LastName = QStringLiteral("LastName");
inline const QString DisplayName = QStringLiteral("DisplayName");
inline const QString Extension = QStringLiteral("Extension");
inline const QString SmtpAddress = QStringLiteral("SmtpAddress");
inline const QString DirectoryId = QStringLiteral("DirectoryId");
inline const QString IsSubscriber = QStringLiteral("IsSubscriber"); // the user carries the subscriber attribute
inline const QString Server = QStringLiteral("Server");             // the mail server, from homeMDB
inline const QString Mailstore = QStringLiteral("Mailstore");       // the mail store, from homeMDB
inline const QString Template = QStringLiteral("Template");         // the chosen template's alias
inline const QString LegacyMailbox = QStringLiteral("LegacyMailbox");
inline const QString RemoteNodeId = QStringLiteral("RemoteNodeId");
inline const QString SubscriberMailboxDn = QStringLiteral("SubscriberMailboxDn");
inline const QString SubscriberAddrType = QStringLiteral("SubscriberAddrType");
inline const QString DirectorySyncTicket = QStringLiteral("DirectorySyncTicket"); // added by the import
} // namespace UserInfoKey

} // namespace talvo::importcontrol
