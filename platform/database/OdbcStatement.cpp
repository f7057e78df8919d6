/*
 * Runs one SQL text on its own statement handle and turns its results into rows. execute sends the
 * text, then readResults walks every result the batch produced, keeping the first one with columns
 * and the count of changed rows. readRows describes the columns once and fetches row by row,
 * reading each value through readColumn with the type its column was described as. Each ODBC
 * call's failure goes to the shared Diagnostics, tied to this statement's handle.
 */
#include "platform/database/OdbcStatement.h"

#include "platform/database/OdbcTypes.h"

#include <algorithm>
#include <climits>
#include <type_traits>

namespace talvo::db::odbc {
namespace {

Handle allocateStatement(SQLHDBC connection, Diagnostics& diagnostics)
{
    SQLHANDLE statement = SQL_NULL_HANDLE;
    // A failed allocation leaves no statement handle, so its diagnostics are asked of the
    // connection handle instead.
    diagnostics.check(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement), SQL_HANDLE_DBC, connection);
    return Handle(SQL_HANDLE_STMT, statement);
}

} // namespace

Statement::Statement(SQLHDBC connection, Diagnostics& diagnostics)
    : m_diagnostics(diagnostics), m_handle(allocateStatement(connection, diagnostics))
{
}

void Statement::execute(const QString& sql)
{
    // The length is in UTF-16 code units, which is what QString::size counts.
    check(SQLExecDirectW(handle(), wide(sql), SQLINTEGER(sql.size())));
}

template <typename Result>
Result Statement::readResults()
{
    Result first;
    for (;;) {
        SQLSMALLINT columns = 0;
        check(SQLNumResultCols(handle(), &columns));
        if (columns > 0 && !first.hasRows) {
            // Assigning the rows replaces the whole result, so the count gathered from earlier
            // results is kept aside and restored. Example: an update of 3 rows followed by a
            // select yields the select's rows with rowsAffected 3.
            const int rowsAffected = first.rowsAffected;
            first = readRows<Result>();
            first.rowsAffected = rowsAffected;
        } else if (columns == 0) {
            SQLLEN changed = -1;
            check(SQLRowCount(handle(), &changed));
            // -1 means the driver has no count; a later known count replaces an earlier one.
            if (changed >= 0)
                first.rowsAffected = int(changed);
        }
        const SQLRETURN more = SQLMoreResults(handle());
        if (more == SQL_NO_DATA)
            return first;
        check(more);
    }
}

QList<ColumnInfo> Statement::describeColumns(SQLSMALLINT count)
{
    QList<ColumnInfo> columns;
    for (SQLUSMALLINT column = 1; column <= count; ++column) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        check(SQLDescribeColW(handle(), column, name, SQLSMALLINT(std::size(name)), &nameLength, &sqlType, &size,
                              &digits, &nullable));
        // nameLength is the name's full length even when the buffer cut it, so it is capped at 255
        // characters; column sizes above INT_MAX, as long types may report, are capped too.
        columns.append({fromWide(name, std::min<qsizetype>(nameLength, std::size(name) - 1)), dataTypeOf(sqlType),
                        int(std::min<SQLULEN>(size, SQLULEN(INT_MAX)))});
    }
    return columns;
}

template <typename Result>
Result Statement::readRows()
{
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(handle(), &count));
    Result result;
    result.hasRows = true;
    result.columns = describeColumns(count);
    constexpr bool compact = std::is_same_v<Result, CompactResult>;
    if constexpr (compact)
        result.rows = CompactRows(count);
    for (;;) {
        const SQLRETURN fetched = SQLFetch(handle());
        if (fetched == SQL_NO_DATA)
            return result;
        check(fetched);
        const auto value = [&](SQLUSMALLINT column) {
            return readColumn(handle(), column, result.columns.at(column - 1).type, m_diagnostics);
        };
        // Kept compactly, the values go into the rows as they are read.
        if constexpr (compact) {
            // Columns are read in ascending order within a row, the order SQLGetData is commonly
            // required to follow.
            for (SQLUSMALLINT column = 1; column <= count; ++column)
                result.rows.appendValue(value(column));
        } else {
            QList<QVariant> row;
            row.reserve(count);
            for (SQLUSMALLINT column = 1; column <= count; ++column)
                row.append(value(column));
            result.rows.append(std::move(row));
        }
    }
}

template ResultSet Statement::readResults<ResultSet>();
template CompactResult Statement::readResults<CompactResult>();

} // namespace talvo::db::odbc
