#pragma once

#include "platform/database/Driver.h"
#include "platform/database/OdbcApi.h"
#include "platform/database/OdbcDiagnostics.h"
#include "platform/database/OdbcValues.h"

namespace talvo::db::odbc {

// One statement on a connection: its parameters, its run and its first result.
class Statement {
public:
    Statement(SQLHDBC connection, Diagnostics& diagnostics);

    SQLHSTMT handle() const { return static_cast<SQLHSTMT>(m_handle.get()); }

    void bindInput(const QVariant& value) { m_parameters.bindInput(handle(), value, m_diagnostics); }
    void bindDeclared(const ParameterInfo& parameter, const QVariant& value)
    {
        m_parameters.bindDeclared(handle(), parameter.type, parameter.direction, parameter.size, value, m_diagnostics);
    }
    void bindDefault(const ParameterInfo& parameter) { m_parameters.bindDefault(handle(), parameter.type, m_diagnostics); }
    // An output's value (parameters numbered from 1), once the results were read.
    QVariant output(int number) const { return m_parameters.output(number); }

    void execute(const QString& sql);
    // Checks the outcome of a catalog call made on the handle.
    void check(SQLRETURN result) { m_diagnostics.check(result, m_handle); }

    // The first result that has columns, read whole, and the count of rows the
    // statement changed; the other results are run through, so that a failure in
    // them is seen and outputs are ready. The rows are kept as lists of values
    // (ResultSet) or compactly (CompactResult).
    template <typename Result>
    Result readResults();

private:
    template <typename Result>
    Result readRows();
    QList<ColumnInfo> describeColumns(SQLSMALLINT count);

    Diagnostics& m_diagnostics;
    Handle m_handle;
    ParameterBuffers m_parameters;
};

} // namespace talvo::db::odbc
