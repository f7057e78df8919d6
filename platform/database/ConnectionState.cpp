/*
 * ConnectionState owns one connection's session and the error list of its last server operation.
 * open parses the connection string, resolves the server through ServerDirectory and keeps the
 * session opened by the driver the directory names. close drops the session and rolls back an open
 * transaction. Transactions go through run, so their failures land in the error list as well.
 * m_inTransaction is set only after a begin succeeds and cleared only after an end succeeds.
 */
#include "platform/database/ConnectionState.h"

#include "platform/database/ConnectionString.h"
#include "platform/database/LayerFailures.h"
#include "platform/database/ServerDirectory.h"
#include "platform/database/ServerFailure.h"

namespace talvo::db {
namespace {

std::unique_ptr<Session> connectTo(const ConnectionString& settings)
{
    const QString server = settings.value(QStringLiteral("Data Source"));
    // A missing Data Source reads as a null text and fails here, before any directory lookup.
    if (server.isEmpty())
        throw Failure(ErrorNumber::Fail, QStringLiteral("The connection string names no server."));
    const ServerTarget target = ServerDirectory::resolve(server, settings.value(QStringLiteral("Initial Catalog")));
    const std::shared_ptr<Driver> driver = DriverRegistry::find(target.driver);
    if (!driver)
        throw Failure(ErrorNumber::Fail,
                      QStringLiteral("Server %1 names the driver \"%2\", which is not known.").arg(server, target.driver));
    // DriverRegistry lower-cases the name, so the driver named in the directory matches without
    // regard to case.
    return driver->open(target);
}

} // namespace

void ConnectionState::open(const QString& connectionString)
{
    if (m_session)
        fail::objectOpen();
    // The list is cleared before parsing, so a failed open leaves only its own failure.
    m_errors.clear();
    try {
        const ConnectionString settings = ConnectionString::parse(connectionString);
        m_session = connectTo(settings);
        // This must come before recordWarnings, which uses m_serverName as each warning's source;
        // a failed open leaves the name unset.
        m_serverName = settings.value(QStringLiteral("Data Source"));
        recordWarnings(*m_session);
    } catch (const Failure& failure) {
        recordFailure(failure);
        throw;
    }
}

void ConnectionState::close()
{
    if (!m_session)
        fail::objectClosed();
    // The session is moved out first, so the state reads closed even if the rollback throws; the
    // session is destroyed on return.
    const std::unique_ptr<Session> session = std::move(m_session);
    m_serverName.clear();
    // exchange both clears the flag and tells whether a transaction was open; this rollback
    // bypasses run, so it does not touch the error list.
    if (session && std::exchange(m_inTransaction, false))
        session->rollbackTransaction();
}

void ConnectionState::beginTransaction()
{
    run([](Session& session) { session.beginTransaction(); });
    m_inTransaction = true;
}

void ConnectionState::endTransaction(bool commit)
{
    run([commit](Session& session) {
        if (commit)
            session.commitTransaction();
        else
            session.rollbackTransaction();
    });
    // When the commit or rollback throws, this line is not reached and the flag stays set, so a
    // later close() still rolls back.
    m_inTransaction = false;
}

Session& ConnectionState::session()
{
    if (!m_session)
        fail::objectClosed();
    return *m_session;
}

void ConnectionState::recordWarnings(const Session& session)
{
    for (const ServerMessage& message : session.messages())
        m_errors.append({message.number, message.description, m_serverName, message.sqlState, message.nativeError});
}

void ConnectionState::recordFailure(const Failure& failure)
{
    // Only a ServerFailure carries records; any other failure, or one with no records, becomes a
    // single entry.
    const auto* serverFailure = dynamic_cast<const ServerFailure*>(&failure);
    if (!serverFailure || serverFailure->records().isEmpty()) {
        m_errors.append({failure.number(), failure.description(), failure.source(), {}, 0});
        return;
    }
    // A record numbered 0 takes the failure's own number.
    for (const ServerMessage& record : serverFailure->records())
        m_errors.append({record.number != 0 ? record.number : failure.number(), record.description, failure.source(),
                         record.sqlState, record.nativeError});
}

} // namespace talvo::db
