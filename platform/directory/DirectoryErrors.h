#pragma once

#include "platform/Failure.h"
#include "platform/directory/DirectoryExport.h"

#include <QString>

namespace talvo::directory {

// The numbers of the failures the directory layer raises, as the directory interfaces
// the suite was designed against number them.
namespace errors {
inline constexpr int badPathname = static_cast<int>(0x80005000u);      // not a directory path
inline constexpr int propertyNotFound = static_cast<int>(0x8000500Du); // the object has no such attribute
inline constexpr int errorsInCommand = static_cast<int>(0x80040E14u);  // a query text that cannot be read
inline constexpr int accessDenied = static_cast<int>(0x80070005u);
inline constexpr int logonFailure = static_cast<int>(0x8007052Eu);
inline constexpr int noSuchAttribute = static_cast<int>(0x8007200Au);
inline constexpr int noSuchObject = static_cast<int>(0x80072030u);
inline constexpr int unwillingToPerform = static_cast<int>(0x80072035u);
inline constexpr int serverDown = static_cast<int>(0x8007203Au);
// Signing in with the user's Kerberos ticket: no ticket, an expired one, a directory that
// the ticket's realm cannot reach, a key distribution centre that does not answer.
inline constexpr int noKerberosTicket = static_cast<int>(0x8009030Eu);
inline constexpr int kerberosTicketExpired = static_cast<int>(0x80090317u);
inline constexpr int kerberosTargetUnknown = static_cast<int>(0x80090303u);
inline constexpr int kdcNotAnswering = static_cast<int>(0x80090311u);
} // namespace errors

// The number of an LDAP result code (libldap's own client-side codes are negative);
// the unspecified failure for a code without a number of its own.
TALVO_DIRECTORY_EXPORT int errorNumberOfLdapResult(int resultCode);

// The failure of an LDAP operation: its number, libldap's text of the code and the
// server's diagnostic message when it sent one.
TALVO_DIRECTORY_EXPORT Failure ldapFailure(int resultCode, const QString& diagnostic = {});

// A failure the layer raises itself.
TALVO_DIRECTORY_EXPORT Failure directoryFailure(int number, const QString& description);

} // namespace talvo::directory
