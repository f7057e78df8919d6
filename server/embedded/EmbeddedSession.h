#pragma once

#include "platform/database/Driver.h"
#include "server/dialect/Dialect.h"
#include "server/embedded/SqliteDatabase.h"

#include <memory>

namespace talvo::server {

class ServerControls;
struct Procedure;

// A session with one embedded server: statements in the server's dialect run on its
// SQLite database, procedure calls go to the procedure catalog.
class EmbeddedSession final : public db::Session {
public:
    EmbeddedSession(QString serverName, std::unique_ptr<SqliteDatabase> database, SchemaInfo schema);

    db::ResultSet execute(const QString& sql, const QList<QVariant>& values) override;
    db::CompactResult executeCompact(const QString& sql, const QList<QVariant>& values) override;
    QList<db::ParameterInfo> describeProcedure(const QString& name) override;
    db::ProcedureResult callProcedure(const QString& name, const QList<db::ArgumentValue>& arguments) override;
    QStringList procedureNames() override;
    std::optional<QString> keyColumnOf(const QString& tableOrView) override;

    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;

    // The embedded server sends no warnings.
    QList<db::ServerMessage> messages() const override { return {}; }

private:
    ServerControls& controls() const;
    // Throws ErrorsInCommand when the server has no such procedure.
    const Procedure& procedureNamed(const QString& name) const;

    QString m_serverName;
    std::unique_ptr<SqliteDatabase> m_database;
    SchemaInfo m_schema;
    bool m_inTransaction = false;
};

} // namespace talvo::server
