#pragma once

#include "platform/directory/DirectoryErrors.h"
#include "platform/directory/DirectorySettings.h"
#include "platform/directory/LdapSession.h"

#include <map>
#include <QString>

#include <memory>
#include <vector>

namespace talvo::directory {

// The open sessions of one directory connection by server, kept for the next operation.
// A session serves one operation at a time, so that a paged search keeps its own
// session until its last page while other searches run beside it.
class SessionPool : public std::enable_shared_from_this<SessionPool> {
public:
    explicit SessionPool(DirectorySettings settings) : m_settings(std::move(settings)) {}

    const DirectorySettings& settings() const { return m_settings; }

    // A session lent for one operation. It goes back to the pool only when the
    // operation ended well (release); a lease dropped after a failure closes it.
    class Lease {
    public:
        Lease(std::shared_ptr<SessionPool> pool, std::unique_ptr<LdapSession> session, bool reused)
            : m_pool(std::move(pool)), m_session(std::move(session)), m_reused(reused)
        {
        }

        LdapSession& session() const { return *m_session; }
        // True for a session that served an earlier operation, which the server may
        // have closed since.
        bool reused() const { return m_reused; }
        void release();

    private:
        std::shared_ptr<SessionPool> m_pool;
        std::unique_ptr<LdapSession> m_session;
        bool m_reused;
    };

    // An idle session to the URI, or a new one bound as the settings say.
    Lease lease(const QString& uri);

    // Runs the operation on a leased session and releases it afterwards, unless the
    // operation took the lease over. An idle session that the server has closed in the
    // meantime is replaced by a new one once.
    template <typename Operation>
    auto run(const QString& uri, Operation operation)
    {
        for (;;) {
            Lease leased = lease(uri);
            try {
                auto result = operation(leased);
                leased.release();
                return result;
            } catch (const Failure& failure) {
                if (!leased.reused() || failure.number() != errors::serverDown)
                    throw;
            }
        }
    }

private:
    DirectorySettings m_settings;
    std::map<QString, std::vector<std::unique_ptr<LdapSession>>> m_idle;
};

} // namespace talvo::directory
