/*
 * Lends sessions keyed by server URI: lease takes the most recently returned idle session or opens
 * a new one, and release pushes the session back onto that URI's idle list.
 */
#include "platform/directory/SessionPool.h"

namespace talvo::directory {

void SessionPool::Lease::release()
{
    // A lease already released holds no session, so a second release does nothing.
    if (!m_session)
        return;
    const QString uri = m_session->uri();
    m_pool->m_idle[uri].push_back(std::move(m_session));
}

SessionPool::Lease SessionPool::lease(const QString& uri)
{
    std::vector<std::unique_ptr<LdapSession>>& idle = m_idle[uri];
    if (idle.empty())
        return Lease(shared_from_this(), std::make_unique<LdapSession>(uri, m_settings), false);
    std::unique_ptr<LdapSession> session = std::move(idle.back());
    idle.pop_back();
    return Lease(shared_from_this(), std::move(session), true);
}

} // namespace talvo::directory
