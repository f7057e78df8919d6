/*
 * Keeps each row's values with a deleted flag at the same id, so ids stay fixed as rows are
 * appended or marked.
 */
#include "platform/database/RowSet.h"

namespace talvo::db {

RowSet::RowSet(CompactResult result)
    : m_columns(std::move(result.columns)), m_values(std::move(result.rows)), m_deleted(m_values.rowCount(), false)
{
}

std::optional<int> RowSet::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

int RowSet::append(const QList<QVariant>& values)
{
    m_values.appendRow(values);
    m_deleted.push_back(false);
    return rowCount() - 1;
}

void RowSet::markDeleted(int row)
{
    // Marking a row twice counts it once, so m_deletedCount stays the number of deleted rows.
    if (!m_deleted.at(row)) {
        m_deleted[row] = true;
        ++m_deletedCount;
    }
}

} // namespace talvo::db
