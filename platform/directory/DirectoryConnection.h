#pragma once

#include "platform/directory/DirectoryExport.h"
#include "platform/directory/DirectoryObject.h"
#include "platform/directory/DirectoryRows.h"
#include "platform/directory/DirectorySettings.h"
#include "platform/directory/LdapSession.h"

#include <QString>

#include <memory>

namespace talvo::directory {

class SessionPool;

// The suite's connection to the directory, in place of the directory provider's
// database connection and its objects: queries in the provider's dialect run as LDAP
// searches, objects are bound by path and written with LDAP modifies. Sessions to the
// servers are opened at first use and kept for later operations.
class TALVO_DIRECTORY_EXPORT DirectoryConnection {
public:
    explicit DirectoryConnection(DirectorySettings settings = DirectorySettings::fromRegistry());

    // The query's "Page Size" (0: no paging) and "SearchScope" (the default: subtree).
    struct SearchPreferences {
        int pageSize = 0;
        SearchScope scope = SearchScope::Subtree;
    };

    // Runs the query (see parseDirectoryQuery) and fetches its first page. Throws a
    // Failure for a query that cannot be read and for a search the server refuses.
    DirectoryRows execute(const QString& queryText, const SearchPreferences& preferences);

    // Binds the object at the path and reads its attributes. Throws the bad-pathname
    // Failure for a path that cannot be read and the no-such-object Failure for a path
    // that names no object.
    DirectoryObject bindObject(const QString& path);

    const DirectorySettings& settings() const;

private:
    std::shared_ptr<SessionPool> m_sessions;
};

} // namespace talvo::directory
