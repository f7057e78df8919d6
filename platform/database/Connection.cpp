/*
 * Connection is a handle over one shared ConnectionState, and every method forwards to it. Copies
 * therefore share a session, an error list and a transaction flag.
 */
#include "platform/database/Connection.h"

#include "platform/database/ConnectionState.h"
#include "platform/database/Recordset.h"

namespace talvo::db {

Connection::Connection() : m_state(std::make_shared<ConnectionState>()) {}

void Connection::open(const QString& connectionString)
{
    m_state->open(connectionString);
}

void Connection::close()
{
    m_state->close();
}

ObjectState Connection::state() const
{
    // Open means the shared state holds a session.
    return m_state->isOpen() ? ObjectState::Open : ObjectState::Closed;
}

QString Connection::serverName() const
{
    return m_state->serverName();
}

QList<Error> Connection::errors() const
{
    return m_state->errors();
}

Recordset Connection::execute(const QString& sql, const QList<QVariant>& values) const
{
    Recordset rows;
    // The row set is given this connection, so it keeps running on the same session.
    rows.open(sql, *this, CursorType::ForwardOnly, LockType::ReadOnly, values);
    return rows;
}

void Connection::beginTrans()
{
    m_state->beginTransaction();
}

void Connection::commitTrans()
{
    m_state->endTransaction(true);
}

void Connection::rollbackTrans()
{
    m_state->endTransaction(false);
}

QStringList Connection::procedureNames()
{
    // This runs through run(), so the error list is refilled by this call.
    return m_state->run([](Session& session) { return session.procedureNames(); });
}

} // namespace talvo::db
