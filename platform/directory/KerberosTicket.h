#pragma once

#include <QString>

namespace talvo::directory {

// How long the key distribution centre may take to hand out the directory's service
// ticket; the Kerberos library by itself waits half a minute for one that does not answer.
inline constexpr int kdcAnswerBoundMilliseconds = 10000;

// Gets the user's ticket for the directory service on the host (ldap/<host>) before a
// Kerberos sign-in, so that the sign-in finds it in the ticket cache. The wait for the key
// distribution centre is bounded through the installed clock. The failures an
// administrator can act on are thrown with numbers of their own: no ticket in the cache,
// an expired ticket, a directory that the ticket's realm does not know, a key
// distribution centre that does not answer; any other with the logon failure's number.
void fetchDirectoryServiceTicket(const QString& host);

} // namespace talvo::directory
