#pragma once

#include "common/util/Dictionary.h"
#include "platform/database/Connection.h"

#include <QString>

namespace talvo::importcontrol {

// The keys of a directory user's dictionary that an import reads, and the one it adds.
namespace UserInfoKey {
inline const QString Alias = QStringLiteral("Alias");
inline const QString FirstName = QStringLiteral("FirstName");
inline const QString LastName = QStringLiteral("LastName");
inline const QString DisplayName = QStringLiteral("DisplayName");
inline const QString SmtpAddress = QStringLiteral("SmtpAddress");
inline const QString Extension = QStringLiteral("Extension");
inline const QString Template = QStringLiteral("Template"); // the chosen template's alias
inline const QString RemoteNodeId = QStringLiteral("RemoteNodeId");
inline const QString LegacyMailbox = QStringLiteral("LegacyMailbox");
inline const QString SubscriberMailboxDn = QStringLiteral("SubscriberMailboxDn");
inline const QString SubscriberAddrType = QStringLiteral("SubscriberAddrType");
inline const QString DirectorySyncTicket = QStringLiteral("DirectorySyncTicket"); // added by the import
} // namespace UserInfoKey

// Makes the directory user a full subscriber of the import server, from the template whose
// alias the dictionary holds. In one transaction the server creates the subscriber with a
// new directory-synchronisation ticket (left in the dictionary), its call handler becomes
// deletable with an alternate contact rule that never expires, and it joins its template's
// default public lists. After the commit the import waits for the synchronisation and
// checks that the subscriber received its directory id; when it did not, the subscriber is
// removed again. The bridge values go to the server only with bridgeNetworking. Progress
// shows in panel 2 of the control's status bar, which is empty again afterwards.
//
// True when the subscriber was created and linked to its directory user. False otherwise,
// once the administrator has been told what became of it: nothing kept (rolled back), or
// created and then removed again, or left on the server because the removal failed.
bool createSubscriber(Dictionary& dictUserInfo, db::Connection& conn, bool bridgeNetworking);

} // namespace talvo::importcontrol
