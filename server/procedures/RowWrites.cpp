/*
 * Builds INSERT and UPDATE statements from column/value pairs, quoting each table and column name
 * and binding each value as a parameter. copyRows reads the table's columns from SQLite's
 * table_info so the copy happens inside the database in one INSERT … SELECT. RowUpdate collects
 * its assignments in call order and puts its conditions after them, so the bound values line up
 * with the markers.
 */
#include "server/procedures/RowWrites.h"

#include "server/embedded/SqliteDatabase.h"

#include <algorithm>

namespace talvo::server {
namespace {

// Column names come from the schema, never from a caller; quoting keeps names such as
// "Action" from being read as keywords.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

struct TableColumn {
    QString name;
    bool isKey = false;
};

QList<TableColumn> columnsOf(SqliteDatabase& database, const QString& table)
{
    QList<TableColumn> columns;
    const db::ResultSet described =
        database.execute(QStringLiteral("SELECT name, pk FROM pragma_table_info(?) ORDER BY cid"), {table});
    for (const QList<QVariant>& column : described.rows)
        columns.append({column[0].toString(), column[1].toInt() > 0});
    // table_info returns no rows for an unknown table, which is the case this assertion catches.
    Q_ASSERT_X(!columns.isEmpty(), "columnsOf", "no such table");
    return columns;
}

const ColumnValue* changeOf(const QList<ColumnValue>& changes, const QString& column)
{
    const auto found = std::find_if(changes.cbegin(), changes.cend(), [&](const ColumnValue& change) {
        // Matched without regard to case, as SQLite matches column names.
        return change.column.compare(column, Qt::CaseInsensitive) == 0;
    });
    return found == changes.cend() ? nullptr : &*found;
}

} // namespace

void insertRow(SqliteDatabase& database, const QString& table, const QList<ColumnValue>& values)
{
    QStringList columns;
    QStringList markers;
    QList<QVariant> bound;
    for (const ColumnValue& value : values) {
        columns.append(quoted(value.column));
        markers.append(QStringLiteral("?"));
        bound.append(value.value);
    }
    // Example: table "T" with {{"A", 1}, {"B", 2}} runs INSERT INTO "T" ("A", "B") VALUES (?, ?)
    // bound to [1, 2].
    database.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(quoted(table), columns.join(QLatin1String(", ")), markers.join(QLatin1String(", "))),
                     bound);
}

int copyRows(SqliteDatabase& database, const QString& table, const ColumnValue& selection,
             const QList<ColumnValue>& changes)
{
    QStringList targets;
    QStringList sources;
    QList<QVariant> bound;
    for (const TableColumn& column : columnsOf(database, table)) {
        // A changed column takes a marker bound to its new value. An unchanged non-key column
        // copies itself. An unchanged key column is left out entirely.
        if (const ColumnValue* change = changeOf(changes, column.name)) {
            targets.append(quoted(column.name));
            sources.append(QStringLiteral("?"));
            bound.append(change->value);
        } else if (!column.isKey) { // a key left out takes its default: a new GUID
            targets.append(quoted(column.name));
            sources.append(quoted(column.name));
        }
    }
    // Each change has to match a column so that the count of bound values equals the count of
    // markers in the SELECT list.
    Q_ASSERT_X(bound.size() == changes.size(), "copyRows", "a change names no column of the table");
    // The selection's value goes last because the WHERE marker follows every SELECT-list marker.
    bound.append(selection.value);
    // Example: columns Id (key), Name and Parent, selection Parent = p and change Parent = q. This
    // runs INSERT INTO "T" ("Name", "Parent") SELECT "Name", ? FROM "T" WHERE "Parent" = ? ORDER
    // BY rowid, bound to [q, p].
    return database
        .execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = ? ORDER BY rowid")
                     .arg(quoted(table), targets.join(QLatin1String(", ")), sources.join(QLatin1String(", ")),
                          quoted(selection.column)),
                 bound)
        .rowsAffected;
}

RowUpdate::RowUpdate(QString table, QList<ColumnValue> conditions)
    : m_table(std::move(table)), m_conditions(std::move(conditions))
{
}

RowUpdate& RowUpdate::set(const QString& column, const QVariant& value)
{
    m_assignments.append(QStringLiteral("%1 = ?").arg(quoted(column)));
    m_values.append(value);
    return *this;
}

RowUpdate& RowUpdate::setUnlessNull(const QString& column, const QVariant& value)
{
    // IFNULL(?, "Col") evaluates to the column's current value when the bound value is Null, so
    // the row keeps what it had.
    m_assignments.append(QStringLiteral("%1 = IFNULL(?, %1)").arg(quoted(column)));
    m_values.append(value);
    return *this;
}

int RowUpdate::run(SqliteDatabase& database) const
{
    Q_ASSERT_X(!m_assignments.isEmpty(), "RowUpdate::run", "nothing to set");
    QStringList conditions;
    // Assignment values come first because SET precedes WHERE; the condition values follow in the
    // conditions' order.
    QList<QVariant> bound = m_values;
    for (const ColumnValue& condition : m_conditions) {
        conditions.append(QStringLiteral("%1 = ?").arg(quoted(condition.column)));
        bound.append(condition.value);
    }
    return database
        .execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(quoted(m_table), m_assignments.join(QLatin1String(", ")), conditions.join(QLatin1String(" AND "))),
            bound)
        .rowsAffected;
}

} // namespace talvo::server
