#pragma once

#include "platform/database/CompactRows.h"
#include "platform/database/DatabaseExport.h"
#include "platform/database/DataTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace talvo::db {

// One column of a result.
struct ColumnInfo {
    QString name;
    DataType type = DataType::VarWChar;
    int definedSize = 0;
};

// The rows a statement or procedure returned, read whole. A statement that returns no
// rows at all (DML, or a procedure without a result) has hasRows false.
template <typename Rows>
struct Result {
    bool hasRows = false;
    QList<ColumnInfo> columns;
    Rows rows;
    int rowsAffected = -1;
};
// The rows as lists of values, for code that goes through them.
using ResultSet = Result<QList<QList<QVariant>>>;
// The rows kept compactly, for a row set that holds them while it is open.
using CompactResult = Result<CompactRows>;

TALVO_DATABASE_EXPORT CompactResult compacted(const ResultSet& result);
TALVO_DATABASE_EXPORT ResultSet expanded(const CompactResult& result);

// A parameter as a procedure declares it.
struct ParameterInfo {
    QString name; // with its "@"
    DataType type = DataType::Integer;
    ParameterDirection direction = ParameterDirection::Input;
    int size = 0;
    bool hasDefault = false;
};

// A value passed to a procedure: only the parameters a caller set are passed.
struct ArgumentValue {
    QString name; // with its "@"
    QVariant value; // a null QVariant is SQL NULL
};

struct ProcedureResult {
    ResultSet result;     // the first result, if the procedure returned one
    int returnValue = 0;
    QList<ArgumentValue> outputs;
};

// A message the server sent along with a success (a warning).
struct ServerMessage {
    int number = 0;
    QString description;
    QString sqlState;
    int nativeError = 0;
};

// An open session with one server database. Every failure is thrown as a talvo::Failure
// with one of ErrorNumber's numbers (a failed statement: ErrorsInCommand with the
// server's text).
class TALVO_DATABASE_EXPORT Session {
public:
    virtual ~Session();

    // Runs one statement; "?" marks stand for the values, in order.
    virtual ResultSet execute(const QString& sql, const QList<QVariant>& values) = 0;
    // Runs one statement for a row set. By default the rows of execute(), compacted; a
    // driver that reads rows one by one keeps them compactly as it reads them.
    virtual CompactResult executeCompact(const QString& sql, const QList<QVariant>& values);
    // The procedure's parameters, its return value first; throws ErrorsInCommand when
    // there is no such procedure.
    virtual QList<ParameterInfo> describeProcedure(const QString& name) = 0;
    virtual ProcedureResult callProcedure(const QString& name, const QList<ArgumentValue>& arguments) = 0;
    // Names of every procedure, as the catalog lists them.
    virtual QStringList procedureNames() = 0;
    // The key column of a table or view, which updatable row sets write through.
    virtual std::optional<QString> keyColumnOf(const QString& tableOrView) = 0;

    virtual void beginTransaction() = 0;
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;

    // Warnings of the last call; cleared at the start of every call.
    virtual QList<ServerMessage> messages() const = 0;
};

// Where a server's database is, as the server directory resolves a server name.
struct ServerTarget {
    QString serverName;
    QString driver;           // "embedded" or "odbc"
    QString location;         // embedded: the database file; odbc: the ODBC connection string
    QString catalog;          // "Initial Catalog" of the connection string
};

// Opens sessions for one kind of server.
class TALVO_DATABASE_EXPORT Driver {
public:
    virtual ~Driver();
    // Throws Fail when the server is missing or unreachable, LoginRefused when it
    // refuses the login.
    virtual std::unique_ptr<Session> open(const ServerTarget& target) = 0;
};

// The drivers known to this process, by name. The embedded server registers itself
// when the program starts; the ODBC driver is always there.
class TALVO_DATABASE_EXPORT DriverRegistry {
public:
    static void add(const QString& name, std::shared_ptr<Driver> driver);
    static std::shared_ptr<Driver> find(const QString& name);
};

} // namespace talvo::db
