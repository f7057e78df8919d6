/*
 * Implements a database session over one ODBC connection, opened in the constructor from the
 * target's connection string and disconnected in the destructor. Each public call clears the kept
 * messages, runs its work through a fresh Statement that shares the session's Diagnostics, and
 * reads its results. Procedure declarations come from the catalog and are cached by lower-case
 * name for the session's life. Transactions switch autocommit off until they are committed or
 * rolled back. Driver lazily makes the one ODBC environment that all its sessions share.
 */
#include "platform/database/OdbcSession.h"

#include "platform/Failure.h"
#include "platform/database/OdbcProcedureCall.h"
#include "platform/database/OdbcTypes.h"
#include "platform/database/OdbcStatement.h"

#include <algorithm>

namespace talvo::db::odbc {
namespace {

constexpr SQLULEN loginTimeoutSeconds = 15;
const QString loginRefusedState = QStringLiteral("28000");
const QString transactionState = QStringLiteral("25000");

Handle allocate(SQLSMALLINT type, SQLHANDLE parent)
{
    SQLHANDLE handle = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle)))
        throw Failure(ErrorNumber::Fail, QStringLiteral("The ODBC driver manager gave no handle."));
    return Handle(type, handle);
}

// "schema.name" or "name", brackets and a ";n" version dropped.
struct ObjectName {
    QString schema;
    QString name;
};

// Anything from ';' on and every bracket are removed. The last dot splits schema from name, and
// only the part just before it is kept as schema, so "[db].[dbo].[Proc];1" gives schema "dbo" and
// name "Proc".
ObjectName objectNameOf(const QString& written)
{
    QString text = written.section(u';', 0, 0);
    text.remove(u'[').remove(u']');
    const qsizetype dot = text.lastIndexOf(u'.');
    if (dot < 0)
        return {{}, text};
    return {text.left(dot).section(u'.', -1), text.mid(dot + 1)};
}

// The catalog arguments: an empty schema means any.
SQLWCHAR* schemaArgument(const ObjectName& object)
{
    // A null pointer with length 0 leaves the schema unrestricted; lengthOf yields the matching 0.
    return object.schema.isEmpty() ? nullptr : wide(object.schema);
}

SQLSMALLINT lengthOf(const QString& text)
{
    return text.isEmpty() ? 0 : SQLSMALLINT(SQL_NTS);
}

// A ";n" suffix on a catalog name is cut off before comparing, and the comparison ignores case.
bool sameName(const QVariant& value, const QString& name)
{
    return value.toString().section(u';', 0, 0).compare(name, Qt::CaseInsensitive) == 0;
}

ParameterDirection directionOf(int columnType)
{
    switch (columnType) {
    case SQL_PARAM_INPUT_OUTPUT:
        return ParameterDirection::InputOutput;
    case SQL_PARAM_OUTPUT:
        return ParameterDirection::Output;
    case SQL_RETURN_VALUE:
        return ParameterDirection::ReturnValue;
    default:
        return ParameterDirection::Input;
    }
}

// Columns of the catalog results, counted from 0.
namespace catalogColumn {
constexpr int objectName = 2;       // PROCEDURE_NAME, TABLE_NAME
constexpr int columnName = 3;       // COLUMN_NAME
constexpr int parameterKind = 4;    // COLUMN_TYPE
constexpr int parameterType = 5;    // DATA_TYPE
constexpr int parameterSize = 7;    // COLUMN_SIZE
constexpr int parameterDefault = 13; // COLUMN_DEF
} // namespace catalogColumn

} // namespace

Session::Session(std::shared_ptr<Handle> environment, const ServerTarget& target)
    : m_environment(std::move(environment)),
      m_connection(allocate(SQL_HANDLE_DBC, m_environment->get())),
      m_diagnostics(target.serverName)
{
    // The login timeout is set before connecting so that it applies to the login.
    SQLSetConnectAttrW(connection(), SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(loginTimeoutSeconds), 0);
    const SQLRETURN result = SQLDriverConnectW(connection(), nullptr, wide(target.location), SQL_NTS, nullptr, 0,
                                               nullptr, SQL_DRIVER_NOPROMPT);
    // On failure the records are read once to tell a refused login (state 28000) from any other
    // failure. check then throws with the chosen number.
    if (!SQL_SUCCEEDED(result)) {
        const QList<ServerMessage> found = Diagnostics::records(SQL_HANDLE_DBC, connection(), 0);
        const bool refused = std::any_of(found.begin(), found.end(),
                                         [](const ServerMessage& record) { return record.sqlState == loginRefusedState; });
        m_diagnostics.check(result, m_connection, refused ? ErrorNumber::LoginRefused : ErrorNumber::Fail);
    }
    // Reached only on success, where a warning from connecting becomes a kept message.
    m_diagnostics.check(result, m_connection);
}

Session::~Session()
{
    // An open transaction is rolled back before disconnecting.
    if (m_inTransaction)
        SQLEndTran(SQL_HANDLE_DBC, connection(), SQL_ROLLBACK);
    SQLDisconnect(connection());
}

template <typename Result>
Result Session::run(const QString& sql, const QList<QVariant>& values)
{
    // Clearing first leaves only this call's messages. Values bind as inputs, in order, to the
    // statement's markers.
    m_diagnostics.clearMessages();
    Statement statement(connection(), m_diagnostics);
    for (const QVariant& value : values)
        statement.bindInput(value);
    statement.execute(sql);
    return statement.readResults<Result>();
}

ResultSet Session::execute(const QString& sql, const QList<QVariant>& values)
{
    return run<ResultSet>(sql, values);
}

CompactResult Session::executeCompact(const QString& sql, const QList<QVariant>& values)
{
    return run<CompactResult>(sql, values);
}

QList<ParameterInfo> Session::describeProcedure(const QString& name)
{
    m_diagnostics.clearMessages();
    return declaration(name);
}

ProcedureResult Session::callProcedure(const QString& name, const QList<ArgumentValue>& arguments)
{
    m_diagnostics.clearMessages();
    const ProcedureCall call = ProcedureCall::plan(name, declaration(name), arguments);
    Statement statement(connection(), m_diagnostics);
    for (const ProcedureCall::Marker& marker : call.markers) {
        // A parameter with a value, and any output or return value that needs a place for its
        // result, is bound as declared. An input left unset is bound so that it takes its default.
        if (marker.value || marker.parameter.direction != ParameterDirection::Input)
            statement.bindDeclared(marker.parameter, marker.value.value_or(QVariant()));
        else
            statement.bindDefault(marker.parameter);
    }
    statement.execute(call.text);

    ProcedureResult result;
    result.result = statement.readResults<ResultSet>();
    // Outputs are read after the result sets, by 1-based marker number, which follows the order of
    // call.markers and so of the "?"s.
    for (int number = 1; number <= call.markers.size(); ++number) {
        const ParameterInfo& parameter = call.markers.at(number - 1).parameter;
        if (parameter.direction == ParameterDirection::ReturnValue)
            result.returnValue = statement.output(number).toInt();
        else if (parameter.direction != ParameterDirection::Input)
            result.outputs.append({parameter.name, statement.output(number)});
    }
    return result;
}

QStringList Session::procedureNames()
{
    m_diagnostics.clearMessages();
    const QString any = QStringLiteral("%");
    const ResultSet rows = catalog([&](SQLHSTMT statement) {
        return SQLProceduresW(statement, nullptr, 0, nullptr, 0, wide(any), SQL_NTS);
    });
    QStringList names;
    for (const QList<QVariant>& row : rows.rows)
        names.append(row.at(catalogColumn::objectName).toString());
    return names;
}

std::optional<QString> Session::keyColumnOf(const QString& tableOrView)
{
    m_diagnostics.clearMessages();
    const ObjectName object = objectNameOf(tableOrView);
    const ResultSet keys = catalog([&](SQLHSTMT statement) {
        return SQLPrimaryKeysW(statement, nullptr, 0, schemaArgument(object), lengthOf(object.schema),
                               wide(object.name), SQL_NTS);
    });
    // Only a key of exactly one column is returned. A table with no key at all falls through to
    // the view rule below.
    if (keys.rows.size() == 1)
        return keys.rows.first().at(catalogColumn::columnName).toString();
    if (!keys.rows.isEmpty())
        return std::nullopt; // a key of several columns cannot locate a row by one value

    // Views have no key of their own: "vw_Name" is keyed by "NameObjectId".
    QString baseName = object.name;
    // For example, "dbo.vw_Order" looks for a column "OrderObjectId" in vw_Order itself, and
    // "Order" without the prefix looks for the same column name.
    if (baseName.startsWith(QLatin1String("vw_"), Qt::CaseInsensitive))
        baseName.remove(0, 3);
    const QString wanted = baseName + QLatin1String("ObjectId");
    const ResultSet columns = catalog([&](SQLHSTMT statement) {
        return SQLColumnsW(statement, nullptr, 0, schemaArgument(object), lengthOf(object.schema), wide(object.name),
                           SQL_NTS, nullptr, 0);
    });
    // Names are checked again because the catalog treats them as patterns.
    for (const QList<QVariant>& row : columns.rows)
        if (sameName(row.at(catalogColumn::objectName), object.name) && sameName(row.at(catalogColumn::columnName), wanted))
            return row.at(catalogColumn::columnName).toString();
    return std::nullopt;
}

void Session::beginTransaction()
{
    m_diagnostics.clearMessages();
    // The second begin is refused before autocommit is touched, so the open transaction is left as
    // it is.
    if (m_inTransaction)
        m_diagnostics.raise(ErrorNumber::ErrorsInCommand, transactionState,
                            QStringLiteral("Only one transaction can be active on this session."));
    setAutoCommit(false);
    m_inTransaction = true;
}

void Session::commitTransaction()
{
    endTransaction(SQL_COMMIT);
}

void Session::rollbackTransaction()
{
    endTransaction(SQL_ROLLBACK);
}

const QList<ParameterInfo>& Session::declaration(const QString& name)
{
    // Declarations are cached per lower-cased name, so names that differ only in case share one
    // entry. A cached entry is never refreshed.
    const QString key = name.toLower();
    if (const auto known = m_declarations.constFind(key); known != m_declarations.constEnd())
        return *known;

    const ObjectName object = objectNameOf(name);
    const ResultSet rows = catalog([&](SQLHSTMT statement) {
        return SQLProcedureColumnsW(statement, nullptr, 0, schemaArgument(object), lengthOf(object.schema),
                                    wide(object.name), SQL_NTS, nullptr, 0);
    });
    QList<ParameterInfo> parameters;
    bool known = false;
    for (const QList<QVariant>& row : rows.rows) {
        if (!sameName(row.at(catalogColumn::objectName), object.name))
            continue; // the name is a pattern to the catalog: "_" matches any letter
        known = true;
        const int kind = row.at(catalogColumn::parameterKind).toInt();
        // Result-set columns come back in the same catalog rows but are not parameters.
        if (kind == SQL_RESULT_COL)
            continue;
        // A parameter counts as having a default when COLUMN_DEF is not Null; row.value yields
        // Null if the row is shorter than that column.
        parameters.append({row.at(catalogColumn::columnName).toString(),
                           dataTypeOf(SQLSMALLINT(row.at(catalogColumn::parameterType).toInt())), directionOf(kind),
                           row.at(catalogColumn::parameterSize).toInt(),
                           !row.value(catalogColumn::parameterDefault).isNull()});
    }
    // An unknown procedure fails with state 42000, as a server would, and nothing is cached for
    // it.
    if (!known)
        m_diagnostics.raise(ErrorNumber::ErrorsInCommand, QStringLiteral("42000"),
                            QStringLiteral("Could not find stored procedure '%1'.").arg(name));
    // Moves the return value ahead of the parameters while keeping their declared order.
    std::stable_partition(parameters.begin(), parameters.end(), [](const ParameterInfo& parameter) {
        return parameter.direction == ParameterDirection::ReturnValue;
    });
    return *m_declarations.insert(key, parameters);
}

// Runs one catalog function on a new statement. Its return code is checked like any other call,
// then its rows are read like a query's.
ResultSet Session::catalog(const std::function<SQLRETURN(SQLHSTMT)>& call)
{
    Statement statement(connection(), m_diagnostics);
    statement.check(call(statement.handle()));
    return statement.readResults<ResultSet>();
}

void Session::setAutoCommit(bool on)
{
    m_diagnostics.check(SQLSetConnectAttrW(connection(), SQL_ATTR_AUTOCOMMIT,
                                           reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF),
                                           SQL_IS_UINTEGER),
                        m_connection);
}

void Session::endTransaction(SQLSMALLINT completion)
{
    m_diagnostics.clearMessages();
    // The flag is cleared only after SQLEndTran succeeds. If that call throws, the transaction
    // stays open and autocommit stays off.
    if (!m_inTransaction)
        m_diagnostics.raise(ErrorNumber::ErrorsInCommand, transactionState, QStringLiteral("No transaction is active."));
    m_diagnostics.check(SQLEndTran(SQL_HANDLE_DBC, connection(), completion), m_connection);
    m_inTransaction = false;
    setAutoCommit(true);
}

std::unique_ptr<db::Session> Driver::open(const ServerTarget& target)
{
    return std::make_unique<Session>(environment(), target);
}

std::shared_ptr<Handle> Driver::environment()
{
    // The environment is made once, on the first open, and shared; each Session keeps its own
    // reference to it. It is stored only after ODBC 3 is set, so a failure caches nothing and the
    // next open tries again.
    if (!m_environment) {
        auto environment = std::make_shared<Handle>(allocate(SQL_HANDLE_ENV, SQL_NULL_HANDLE));
        if (!SQL_SUCCEEDED(SQLSetEnvAttr(environment->get(), SQL_ATTR_ODBC_VERSION,
                                         reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
            throw Failure(ErrorNumber::Fail, QStringLiteral("The ODBC driver manager refused ODBC 3."));
        m_environment = std::move(environment);
    }
    return m_environment;
}

} // namespace talvo::db::odbc
