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

    // Throws Fail for a name or catalog that is not a plain name (letters, digits,
    // "-", "_", "." and, in a server name, one "\" before an instance name), and for a
    // registered server whose entry is incomplete.
    static ServerTarget resolve(const QString& serverName, const QString& catalog);
};

} // namespace talvo::db
