#pragma once

#include "platform/database/Driver.h"
#include "platform/database/OdbcApi.h"
#include "platform/database/OdbcDiagnostics.h"

#include <QHash>

#include <functional>

#include <memory>

namespace talvo::db::odbc {

// A session with a server through an ODBC driver. Statements pass through unchanged
// with their values bound as parameters; procedures are described through the catalog
// and called by the ODBC call form.
class Session final : public db::Session {
public:
    // Throws LoginRefused when the server refuses the login (state 28000), Fail when
    // it cannot be reached.
    Session(std::shared_ptr<Handle> environment, const ServerTarget& target);
    ~Session() override;

    ResultSet execute(const QString& sql, const QList<QVariant>& values) override;
    CompactResult executeCompact(const QString& sql, const QList<QVariant>& values) override;
    QList<ParameterInfo> describeProcedure(const QString& name) override;
    ProcedureResult callProcedure(const QString& name, const QList<ArgumentValue>& arguments) override;
    QStringList procedureNames() override;
    std::optional<QString> keyColumnOf(const QString& tableOrView) override;

    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;

    QList<ServerMessage> messages() const override { return m_diagnostics.messages(); }

private:
    SQLHDBC connection() const { return static_cast<SQLHDBC>(m_connection.get()); }
    template <typename Result>
    Result run(const QString& sql, const QList<QVariant>& values);
    // The procedure's declaration, asked of the server once per session.
    const QList<ParameterInfo>& declaration(const QString& name);
    // Rows of a catalog call made on a new statement.
    ResultSet catalog(const std::function<SQLRETURN(SQLHSTMT)>& call);
    void setAutoCommit(bool on);
    void endTransaction(SQLSMALLINT completion);

    std::shared_ptr<Handle> m_environment;
    Handle m_connection;
    Diagnostics m_diagnostics;
    QHash<QString, QList<ParameterInfo>> m_declarations; // by lower-case name
    bool m_inTransaction = false;
};

// The driver that opens ODBC sessions, with one ODBC environment for the process.
class Driver final : public db::Driver {
public:
    std::unique_ptr<db::Session> open(const ServerTarget& target) override;

private:
    std::shared_ptr<Handle> environment();

    std::shared_ptr<Handle> m_environment;
};

} // namespace talvo::db::odbc
