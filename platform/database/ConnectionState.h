#pragma once

#include "platform/Failure.h"
#include "platform/database/Connection.h"
#include "platform/database/Driver.h"

#include <memory>
#include <type_traits>

namespace talvo::db {

// What the copies of one connection share: the server session and the error list of
// the last operation that reached it.
class ConnectionState {
public:
    void open(const QString& connectionString);
    // Rolls back the work of an open transaction.
    void close();
    bool isOpen() const { return m_session != nullptr; }
    const QString& serverName() const { return m_serverName; }
    const QList<Error>& errors() const { return m_errors; }

    void beginTransaction();
    void endTransaction(bool commit);

    // Runs an operation on the session. The error list is refilled: with the failure's
    // records when it fails (and the failure goes on to the caller), else with the
    // server's warnings. Throws ObjectClosed when the connection is closed.
    template <typename Operation>
    decltype(auto) run(Operation&& operation)
    {
        Session& active = session();
        m_errors.clear();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Operation, Session&>>) {
                operation(active);
                recordWarnings(active);
            } else {
                auto result = operation(active);
                recordWarnings(active);
                return result;
            }
        } catch (const Failure& failure) {
            recordFailure(failure);
            throw;
        }
    }

private:
    Session& session();
    void recordWarnings(const Session& session);
    void recordFailure(const Failure& failure);

    std::unique_ptr<Session> m_session;
    QString m_serverName;
    QList<Error> m_errors;
    bool m_inTransaction = false;
};

} // namespace talvo::db
