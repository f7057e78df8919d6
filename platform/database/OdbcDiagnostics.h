#pragma once

#include "platform/database/Driver.h"
#include "platform/database/OdbcApi.h"

namespace talvo::db::odbc {

// Turns the outcome of each ODBC call into the session's terms: a warning
// (SQL_SUCCESS_WITH_INFO) into messages, a failure into a ServerFailure with the
// handle's diagnostic records.
class Diagnostics {
public:
    explicit Diagnostics(QString source) : m_source(std::move(source)) {}

    void clearMessages() { m_messages.clear(); }
    const QList<ServerMessage>& messages() const { return m_messages; }

    void check(SQLRETURN result, const Handle& handle, int failureNumber = 0);
    void check(SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle, int failureNumber = 0);

    // Throws a failure of the session's own, with that state, as the server would.
    [[noreturn]] void raise(int number, const QString& sqlState, const QString& text) const;

    static QList<ServerMessage> records(SQLSMALLINT handleType, SQLHANDLE handle, int number);

private:
    QString m_source;
    QList<ServerMessage> m_messages;
};

} // namespace talvo::db::odbc
