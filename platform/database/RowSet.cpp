#include "platform/database/RowSet.h"

namespace talvo::db {

RowSet::RowSet(ResultSet result)
    : m_columns(std::move(result.columns)), m_rows(std::move(result.rows)), m_deleted(m_rows.size(), false)
{
}

std::optional<int> RowSet::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

int RowSet::append(QList<QVariant> values)
{
    m_rows.append(std::move(values));
    m_deleted.push_back(false);
    return rowCount() - 1;
}

void RowSet::markDeleted(int row)
{
    if (!m_deleted.at(row)) {
        m_deleted[row] = true;
        ++m_deletedCount;
    }
}

} // namespace talvo::db
