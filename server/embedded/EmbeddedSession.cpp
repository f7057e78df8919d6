#include "server/embedded/EmbeddedSession.h"

#include "server/embedded/CommandError.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/ProcedureRunner.h"
#include "server/procedures/ServerControls.h"
#include "server/sync/KvSqlChangeWriter.h"

namespace talvo::server {
namespace {

// The arguments of a call written as text; a "?" takes the statement's value.
QList<db::ArgumentValue> argumentsOf(const ProcedureCallText& call, const QList<QVariant>& values)
{
    QList<db::ArgumentValue> arguments;
    for (const ProcedureArgumentText& argument : call.arguments) {
        if (argument.marker && *argument.marker >= values.size())
            raiseCommandError(QStringLiteral("The statement has more parameter markers than values."));
        arguments.append({argument.name, argument.marker ? values[*argument.marker] : argument.value});
    }
    return arguments;
}

} // namespace

EmbeddedSession::EmbeddedSession(QString serverName, std::unique_ptr<SqliteDatabase> database, SchemaInfo schema)
    : m_serverName(std::move(serverName)), m_database(std::move(database)), m_schema(std::move(schema))
{
    if (controls().journalsStatements())
        m_database->traceStatements([server = m_serverName](const QString& statement) {
            ServerControls::forServer(server).recordStatement(statement);
        });
}

db::ResultSet EmbeddedSession::execute(const QString& sql, const QList<QVariant>& values)
{
    return db::expanded(executeCompact(sql, values));
}

db::CompactResult EmbeddedSession::executeCompact(const QString& sql, const QList<QVariant>& values)
{
    const TranslatedStatement translated = translateStatement(sql, m_schema);
    if (!translated.procedureCall) {
        // Inside a transaction this connection also sees its own uncommitted rows, which
        // the change writer must not take on.
        if (!m_inTransaction)
            KvSqlChangeWriter::forServer(m_serverName).beforeStatement(*m_database, sql, values);
        return m_database->executeCompact(translated.sql, values);
    }
    const ProcedureCallText& call = *translated.procedureCall;
    return db::compacted(callProcedure(call.procedure, argumentsOf(call, values)).result);
}

QList<db::ParameterInfo> EmbeddedSession::describeProcedure(const QString& name)
{
    return describeParameters(procedureNamed(name));
}

db::ProcedureResult EmbeddedSession::callProcedure(const QString& name, const QList<db::ArgumentValue>& arguments)
{
    return runProcedure(procedureNamed(name), arguments, *m_database, controls());
}

QStringList EmbeddedSession::procedureNames()
{
    QStringList names = ProcedureCatalog::names();
    names.removeIf([this](const QString& name) { return controls().isMissing(name); });
    return names;
}

std::optional<QString> EmbeddedSession::keyColumnOf(const QString& tableOrView)
{
    const db::ResultSet key =
        m_database->execute(QStringLiteral("SELECT KeyColumn FROM _StandInKeys WHERE ObjectName = ?"), {tableOrView});
    if (key.rows.isEmpty())
        return std::nullopt;
    return key.rows.first().first().toString();
}

void EmbeddedSession::beginTransaction()
{
    // With the write lock from the start, what the transaction reads stays as read until
    // it ends, as the lock hints the server accepts ask (they are dropped in translation).
    // A deferred transaction would fix its view at its first read, and another
    // connection's commit after that would fail its first write.
    m_database->executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    m_inTransaction = true;
}

void EmbeddedSession::commitTransaction()
{
    m_database->executeScript(QStringLiteral("COMMIT"));
    m_inTransaction = false;
}

void EmbeddedSession::rollbackTransaction()
{
    m_database->executeScript(QStringLiteral("ROLLBACK"));
    m_inTransaction = false;
}

ServerControls& EmbeddedSession::controls() const
{
    return ServerControls::forServer(m_serverName);
}

const Procedure& EmbeddedSession::procedureNamed(const QString& name) const
{
    const Procedure* procedure = controls().isMissing(name) ? nullptr : ProcedureCatalog::find(name);
    if (!procedure)
        raiseCommandError(QStringLiteral("Could not find stored procedure '%1'.").arg(name));
    return *procedure;
}

} // namespace talvo::server
