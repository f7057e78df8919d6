/*
 * The driver registry is a function-local static hash, built on first use with the ODBC driver in
 * it. Names are lower-cased on both add and find, so lookup ignores case, and adding an existing
 * name replaces that driver. compacted and expanded convert a result between lists of values and
 * CompactRows. The default executeCompact runs execute and compacts its rows.
 */
#include "platform/database/Driver.h"

#include "platform/database/OdbcSession.h"

#include <QHash>

namespace talvo::db {
namespace {

// The ODBC driver is part of the layer; others register themselves.
QHash<QString, std::shared_ptr<Driver>>& drivers()
{
    // A function-local static is built on the first call, so add and find can be used from the
    // start of the program.
    static QHash<QString, std::shared_ptr<Driver>> registered{
        {QStringLiteral("odbc"), std::make_shared<odbc::Driver>()}};
    return registered;
}

} // namespace

CompactResult compacted(const ResultSet& result)
{
    // The compact table's column count comes from the column list, and appendRow asserts that each
    // row has exactly that many values.
    CompactResult compact{result.hasRows, result.columns, CompactRows(int(result.columns.size())), result.rowsAffected};
    for (const QList<QVariant>& row : result.rows)
        compact.rows.appendRow(row);
    return compact;
}

ResultSet expanded(const CompactResult& result)
{
    ResultSet expanded{result.hasRows, result.columns, {}, result.rowsAffected};
    const CompactRows& rows = result.rows;
    // rowCount counts only complete rows, and a result without columns gives none.
    expanded.rows.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        QList<QVariant> values;
        values.reserve(rows.columnCount());
        for (int column = 0; column < rows.columnCount(); ++column)
            values.append(rows.value(row, column));
        expanded.rows.append(std::move(values));
    }
    return expanded;
}

Session::~Session() = default;

CompactResult Session::executeCompact(const QString& sql, const QList<QVariant>& values)
{
    return compacted(execute(sql, values));
}

Driver::~Driver() = default;

void DriverRegistry::add(const QString& name, std::shared_ptr<Driver> driver)
{
    drivers().insert(name.toLower(), std::move(driver));
}

std::shared_ptr<Driver> DriverRegistry::find(const QString& name)
{
    // An unknown name gives an empty pointer, which connectTo turns into a Fail.
    return drivers().value(name.toLower());
}

} // namespace talvo::db
