/*
 * Wraps one SQLite connection for the embedded server. Opening sets extended result codes, a lock
 * wait and the server functions; each statement then goes through a PreparedStatement that demands
 * exactly one statement, binds values in the schema's stored forms, steps every row into compact
 * rows typed by the declared column types and counts changed rows. Scripts run through
 * sqlite3_exec without values, and an optional sink receives each executed statement with its
 * values filled in. SQLite errors become ErrorsInCommand failures carrying the extended error
 * code.
 */
#include "server/embedded/SqliteDatabase.h"

#include "platform/Failure.h"
#include "platform/database/Guid.h"
#include "platform/database/ValueCoercion.h"
#include "server/dialect/Dialect.h"
#include "server/embedded/CommandError.h"
#include "server/embedded/ServerFunctions.h"
#include "server/embedded/SqlType.h"

#include <QFile>

#include <sqlite3.h>

#include <limits>

namespace talvo::server {
namespace {

// The text form of stored times, used for bound times and by talvo_now alike.
const QString timestampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// Another connection's commit holds the file only briefly.
constexpr std::chrono::milliseconds defaultLockWait{2000};

// Trace callback for SQLITE_TRACE_STMT: the fourth argument is the unexpanded statement text and
// the third the statement handle.
int handOnStatement(unsigned int, void* sink, void* statement, void* text)
{
    // A trigger's statement comes as a comment naming the trigger.
    if (QByteArrayView(static_cast<const char*>(text)).startsWith("--"))
        return 0;
    // sqlite3_expanded_sql can return null, for example when out of memory, and then nothing is
    // recorded; its buffer must be released with sqlite3_free.
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (expanded) {
        (*static_cast<SqliteDatabase::StatementSink*>(sink))(QString::fromUtf8(expanded));
        sqlite3_free(expanded);
    }
    return 0;
}

[[noreturn]] void raiseSqliteError(sqlite3* handle)
{
    // The extended code is available because the constructor turns extended result codes on.
    raiseCommandError(QString::fromUtf8(sqlite3_errmsg(handle)), sqlite3_extended_errcode(handle));
}

void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Values as the schema stores them: Booleans as 0 and 1, times as text, GUIDs in their
// canonical text.
void bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    // The case is chosen by the value's data type: a bool binds as 1 or 0, a QDateTime as text in
    // timestampFormat, a byte array as a blob.
    switch (db::dataTypeOfValue(value)) {
    case db::DataType::Boolean:
        sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
        return;
    case db::DataType::Integer:
    case db::DataType::BigInt:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    case db::DataType::Double:
        sqlite3_bind_double(statement, index, value.toDouble());
        return;
    case db::DataType::DBTimeStamp:
        bindText(statement, index, SqliteDatabase::timestampText(value.toDateTime()));
        return;
    case db::DataType::VarBinary: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QString text = value.toString();
        // Any other value binds as text, replaced by its canonical GUID text when it reads as a
        // GUID, so a lower-case bare GUID matches the braced upper-case stored form.
        bindText(statement, index, db::canonicalGuidText(text).value_or(text));
        return;
    }
    }
}

// Appends a column's value of the current row: Booleans as bool, integers as int where
// they fit, times as QDateTime, texts as UTF-8 that is made a QString when read.
void appendColumnValue(sqlite3_stmt* statement, int column, std::optional<db::DataType> declared,
                       db::CompactRows& rows)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        const qint64 number = sqlite3_column_int64(statement, column);
        // A Boolean column's integer becomes bool with any nonzero as true; elsewhere, for
        // example, 3000000000 exceeds int and is kept as a long long.
        if (declared == db::DataType::Boolean)
            rows.appendBool(number != 0);
        else if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            rows.appendInt(int(number));
        else
            rows.appendLongLong(number);
        return;
    }
    case SQLITE_FLOAT:
        rows.appendDouble(sqlite3_column_double(statement, column));
        return;
    case SQLITE_TEXT: {
        // The text first: asking for it may change what the size counts.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const QByteArrayView utf8(text, sqlite3_column_bytes(statement, column));
        // A DateTime column's text that does not parse stays plain text rather than becoming null.
        if (declared == db::DataType::DBTimeStamp) {
            const QDateTime moment = QDateTime::fromString(QString::fromUtf8(utf8), Qt::ISODateWithMs);
            if (moment.isValid()) {
                rows.appendValue(moment);
                return;
            }
        }
        rows.appendUtf8Text(utf8);
        return;
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        rows.appendBytes(QByteArrayView(bytes, sqlite3_column_bytes(statement, column)));
        return;
    }
    // SQLITE_NULL lands here.
    default:
        rows.appendNull();
        return;
    }
}

// The type of a column that declares none (an expression), from the value it holds.
db::ColumnInfo describeByValue(QString name, const QVariant& value)
{
    // Undeclared columns only hold ints, long longs, doubles, bytes or text, so text falls to the
    // default VarWChar with size 0.
    switch (value.typeId()) {
    case QMetaType::Int:
        return {std::move(name), db::DataType::Integer, 4};
    case QMetaType::LongLong:
        return {std::move(name), db::DataType::BigInt, 8};
    case QMetaType::Double:
        return {std::move(name), db::DataType::Double, 8};
    case QMetaType::QByteArray:
        return {std::move(name), db::DataType::VarBinary, 0};
    default:
        return {std::move(name), db::DataType::VarWChar, 0};
    }
}

// Owns one prepared statement for a single executeCompact call; copying is deleted so
// sqlite3_finalize runs once per statement.
class PreparedStatement {
public:
    PreparedStatement(sqlite3* handle, const QString& sql) : m_handle(handle)
    {
        const QByteArray utf8 = sql.toUtf8();
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &m_statement, &tail) != SQLITE_OK)
            raiseSqliteError(handle);
        // Text that is empty or only comments prepares successfully to a null statement.
        if (!m_statement)
            raiseCommandError(QStringLiteral("The command text holds no statement."));
        // The tail is whatever follows the first statement and its semicolon; "SELECT 1; " passes,
        // "SELECT 1; SELECT 2" is refused.
        if (!QByteArray(tail).trimmed().isEmpty())
            raiseCommandError(QStringLiteral("The command text holds more than one statement."));
    }

    ~PreparedStatement() { sqlite3_finalize(m_statement); }
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    void bind(const QList<QVariant>& values)
    {
        // The marker count must match exactly; values[i] binds to parameter i + 1 because SQLite
        // numbers parameters from 1.
        if (sqlite3_bind_parameter_count(m_statement) != values.size())
            raiseCommandError(QStringLiteral("The statement has %1 parameter markers but %2 values were given.")
                                  .arg(sqlite3_bind_parameter_count(m_statement))
                                  .arg(values.size()));
        for (int i = 0; i < values.size(); ++i)
            bindValue(m_statement, i + 1, values[i]);
    }

    db::CompactResult run()
    {
        const int columnCount = sqlite3_column_count(m_statement);
        // hasRows is true whenever the statement yields columns, even with no row returned, and
        // rowsAffected stays -1 for such statements.
        db::CompactResult result{columnCount > 0, {}, db::CompactRows(columnCount), -1};
        // Declared types are read once before stepping; an expression column has no decltype and
        // gets nullopt.
        QList<std::optional<SqlType>> declaredTypes;
        for (int column = 0; column < columnCount; ++column) {
            const char* declared = sqlite3_column_decltype(m_statement, column);
            declaredTypes.append(declared ? parseSqlType(QString::fromUtf8(declared)) : std::nullopt);
        }

        const int changesBefore = sqlite3_total_changes(m_handle);
        int status = SQLITE_ROW;
        while ((status = sqlite3_step(m_statement)) == SQLITE_ROW) {
            for (int column = 0; column < columnCount; ++column) {
                const auto& declared = declaredTypes[column];
                appendColumnValue(m_statement, column, declared ? std::optional(declared->type) : std::nullopt,
                                  result.rows);
            }
        }
        // Any step result but SQLITE_DONE, such as a constraint violation or a lock wait that ran
        // out, raises the connection's error and discards the rows gathered so far.
        if (status != SQLITE_DONE)
            raiseSqliteError(m_handle);

        // Columns are described after stepping so an undeclared column can take its type from the
        // values read.
        for (int column = 0; column < columnCount; ++column)
            result.columns.append(describeColumn(column, declaredTypes[column], result.rows));
        // Counted with the changes a view's trigger makes, so that a write through a view
        // reports the rows it changed.
        if (!result.hasRows)
            result.rowsAffected = sqlite3_total_changes(m_handle) - changesBefore;
        return result;
    }

private:
    db::ColumnInfo describeColumn(int column, const std::optional<SqlType>& declared,
                                  const db::CompactRows& rows) const
    {
        QString name = QString::fromUtf8(sqlite3_column_name(m_statement, column));
        if (declared)
            return {std::move(name), declared->type, declared->size};
        // The first non-null value decides, so an expression giving 5 in its first row is Integer
        // of size 4; a column of nulls only stays VarWChar.
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QVariant value = rows.value(row, column);
            if (!value.isNull())
                return describeByValue(std::move(name), value);
        }
        return {std::move(name), db::DataType::VarWChar, 0};
    }

    sqlite3* m_handle;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace

SqliteDatabase::SqliteDatabase(const QString& path, OpenMode mode)
{
    // A connection serves one thread at a time, so SQLite need not lock it on every call.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (mode == OpenMode::Create ? SQLITE_OPEN_CREATE : 0);
    // sqlite3_open_v2 normally hands back a handle even when it fails; its message gives the
    // reason and it must still be closed.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_handle, flags, nullptr) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(m_handle));
        sqlite3_close(m_handle);
        throw Failure(db::ErrorNumber::Fail, QStringLiteral("Cannot open the database %1: %2").arg(path, reason));
    }
    // Extended codes let raiseSqliteError report, for example, SQLITE_CONSTRAINT_UNIQUE rather
    // than the bare SQLITE_CONSTRAINT.
    sqlite3_extended_result_codes(m_handle, 1);
    // This default wait holds until setLockWait is called with another one.
    setLockWait(defaultLockWait);
    try {
        installServerFunctions(m_handle);
    } catch (...) {
        sqlite3_close(m_handle);
        throw;
    }
}

void SqliteDatabase::setLockWait(std::chrono::milliseconds wait)
{
    // SQLite retries a locked file for up to this many milliseconds; zero or a negative count
    // turns waiting off.
    sqlite3_busy_timeout(m_handle, int(wait.count()));
}

void SqliteDatabase::traceStatements(StatementSink sink)
{
    // The sink lives on the heap so the address SQLite gets as callback context stays fixed while
    // the database lives.
    m_statementSink = std::make_unique<StatementSink>(std::move(sink));
    sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &handOnStatement, m_statementSink.get());
}

SqliteDatabase::~SqliteDatabase()
{
    // An open transaction is rolled back.
    sqlite3_close_v2(m_handle);
}

db::ResultSet SqliteDatabase::execute(const QString& sql, const QList<QVariant>& values)
{
    return db::expanded(executeCompact(sql, values));
}

db::CompactResult SqliteDatabase::executeCompact(const QString& sql, const QList<QVariant>& values)
{
    // The statement lives only for this call; its destructor finalizes it even when bind or run
    // throws.
    PreparedStatement statement(m_handle, sql);
    statement.bind(values);
    return statement.run();
}

void SqliteDatabase::executeScript(const QString& script)
{
    // sqlite3_exec runs each statement of the script in turn, so multi-statement scripts go
    // through here rather than executeCompact, which allows one; no values can be bound.
    if (sqlite3_exec(m_handle, script.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        raiseSqliteError(m_handle);
}

QString SqliteDatabase::timestampText(const QDateTime& moment)
{
    return moment.toString(timestampFormat);
}

} // namespace talvo::server
