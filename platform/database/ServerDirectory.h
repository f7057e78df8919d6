#pragma once

#include "platform/database/DatabaseExport.h"
#include "platform/database/Driver.h"

namespace talvo::db {

// Where each server's database is, from the local machine's registry:
//   Software\Ardentel\Talvo\Servers\<server>: "Driver" ("embedded" or "odbc"),
//     "Database" (an embedded server's file), "ODBC Connection" (a full ODBC string);
//   Software\Ardentel\Talvo\Servers: "ODBC Template" for servers without a key of their
//     own, with {server} and {catalog} in place of the names.
// Server names compare without regard to case.
class TALVO_DATABASE_EXPORT ServerDirectory {
public:
    static const QString serversKey;
    static const QString defaultOdbcTemplate;

    // A name that cannot change the meaning of a connection string, a command line or a
    // log line it is put into: letters, digits, "-", "_", "." and one "\" before an
    // instance name.
    static bool isValidServerName(const QString& name);

    // Throws Fail for a server name that is not valid, a catalog that is not a plain name
    // (letters, digits, "-", "_", "."), a registered server whose entry is incomplete, and
    // when the registry cannot be read.
    static ServerTarget resolve(const QString& serverName, const QString& catalog);
};

} // namespace talvo::db
