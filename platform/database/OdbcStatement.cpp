#include "platform/database/OdbcStatement.h"

#include "platform/database/OdbcTypes.h"

#include <algorithm>
#include <climits>

namespace talvo::db::odbc {
namespace {

Handle allocateStatement(SQLHDBC connection, Diagnostics& diagnostics)
{
    SQLHANDLE statement = SQL_NULL_HANDLE;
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
    check(SQLExecDirectW(handle(), wide(sql), SQLINTEGER(sql.size())));
}

ResultSet Statement::readResults()
{
    ResultSet first;
    for (;;) {
        SQLSMALLINT columns = 0;
        check(SQLNumResultCols(handle(), &columns));
        if (columns > 0 && !first.hasRows) {
            const int rowsAffected = first.rowsAffected;
            first = readRows();
            first.rowsAffected = rowsAffected;
        } else if (columns == 0) {
            SQLLEN changed = -1;
            check(SQLRowCount(handle(), &changed));
            if (changed >= 0)
                first.rowsAffected = int(changed);
        }
        const SQLRETURN more = SQLMoreResults(handle());
        if (more == SQL_NO_DATA)
            return first;
        check(more);
    }
}

ResultSet Statement::readRows()
{
    ResultSet result;
    result.hasRows = true;
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(handle(), &count));
    for (SQLUSMALLINT column = 1; column <= count; ++column) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        check(SQLDescribeColW(handle(), column, name, SQLSMALLINT(std::size(name)), &nameLength, &sqlType, &size,
                              &digits, &nullable));
        result.columns.append({fromWide(name, std::min<qsizetype>(nameLength, std::size(name) - 1)),
                               dataTypeOf(sqlType), int(std::min<SQLULEN>(size, SQLULEN(INT_MAX)))});
    }
    for (;;) {
        const SQLRETURN fetched = SQLFetch(handle());
        if (fetched == SQL_NO_DATA)
            return result;
        check(fetched);
        QList<QVariant> row;
        row.reserve(count);
        for (SQLUSMALLINT column = 1; column <= count; ++column)
            row.append(readColumn(handle(), column, result.columns.at(column - 1).type, m_diagnostics));
        result.rows.append(std::move(row));
    }
}

} // namespace talvo::db::odbc
