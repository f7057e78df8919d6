#pragma once

#include "platform/database/Driver.h"
#include "server/ServerExport.h"
#include "server/embedded/SqlType.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace talvo::server {

class ServerControls;
class SqliteDatabase;
enum class ProcedureSwitch;

// A default of NULL, which procedures read as "leave unchanged" or "not applicable".
inline const QVariant sqlNull;

// A parameter as a procedure declares it. A parameter without a default must be set.
struct ParameterDeclaration {
    QString name; // with its "@"
    SqlType type;
    std::optional<QVariant> defaultValue;
};

class ProcedureCall;

// A stored procedure of the stand-in: its declaration and the work it does on the
// server's database. The work returns the procedure's first result, or a ResultSet
// without rows when the procedure returns none.
struct TALVO_SERVER_EXPORT Procedure {
    QString name;
    QList<ParameterDeclaration> parameters;
    std::function<db::ResultSet(ProcedureCall&)> work;

    // The declared parameter of that name, compared without regard to case.
    const ParameterDeclaration* parameter(const QString& parameterName) const;
};

// One call of a procedure, as its work sees it.
class TALVO_SERVER_EXPORT ProcedureCall {
public:
    ProcedureCall(QString procedure, SqliteDatabase& database, const ServerControls& controls,
                  QHash<QString, QVariant> values);

    SqliteDatabase& database() { return m_database; }
    // The value of a declared parameter (any case): the caller's, converted to the
    // declared type, else the default.
    QVariant argument(const QString& name) const;
    // Whether a test switched this behaviour on for this procedure on this server.
    bool isOn(ProcedureSwitch which) const;

private:
    QString m_procedure;
    SqliteDatabase& m_database;
    const ServerControls& m_controls;
    QHash<QString, QVariant> m_values; // by lower-case name
};

} // namespace talvo::server
