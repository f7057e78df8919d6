#pragma once

#include "platform/directory/DirectoryPath.h"
#include "platform/directory/DirectoryRows.h"
#include "platform/directory/LdapSession.h"
#include "platform/directory/SessionPool.h"

#include <optional>

namespace talvo::directory {

struct DirectoryRows::State {
    DirectoryPath source;
    QStringList columns;
    SearchRequest request;
    int pageSize = 0;
    // Held while further pages are to come.
    std::optional<SessionPool::Lease> lease;
    LdapSession::Page page;
    qsizetype row = -1;

    // After the last page the session goes back to its pool.
    void releaseAfterLastPage()
    {
        if (lease && page.cookie.isEmpty()) {
            lease->release();
            lease.reset();
        }
    }
};

} // namespace talvo::directory
