#include "server/demo/BatchedInserts.h"

#include "server/embedded/SqliteDatabase.h"

#include <algorithm>

namespace talvo::server::demo {
namespace {

// SQLite takes at most 32766 values per statement; far fewer rows already make the
// statement's preparation a small part of the work.
constexpr int maxValuesPerStatement = 32766;
constexpr int maxRowsPerStatement = 500;

int rowsPerStatement(const QStringList& columns)
{
    return std::clamp(maxValuesPerStatement / int(columns.size()), 1, maxRowsPerStatement);
}

// Column names come from this code, never from outside; quoting keeps names such as
// "Action" from being read as keywords.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

void BatchedInserts::insert(const QString& table, const QList<ColumnValue>& row)
{
    QStringList columns;
    for (const ColumnValue& value : row)
        columns.append(value.column);
    Batch& batch = m_batches[table + QLatin1Char('(') + columns.join(QLatin1Char(',')) + QLatin1Char(')')];
    if (batch.rows == 0) {
        batch.table = table;
        batch.columns = columns;
    }
    for (const ColumnValue& value : row)
        batch.values.append(value.value);
    if (++batch.rows == rowsPerStatement(columns))
        write(batch);
}

void BatchedInserts::flush()
{
    for (Batch& batch : m_batches)
        write(batch);
    m_batches.clear();
}

void BatchedInserts::write(Batch& batch)
{
    if (batch.rows == 0)
        return;
    QStringList columns;
    for (const QString& column : batch.columns)
        columns.append(quoted(column));
    const QString rowMarkers =
        QLatin1Char('(') + QStringList(batch.columns.size(), QStringLiteral("?")).join(u',') + QLatin1Char(')');
    m_database.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                           .arg(batch.table, columns.join(u','), QStringList(batch.rows, rowMarkers).join(u',')),
                       batch.values);
    batch.values.clear();
    batch.rows = 0;
}

} // namespace talvo::server::demo
