#pragma once

#include "platform/database/Driver.h"

#include <QList>
#include <QVariant>

#include <optional>
#include <vector>

namespace talvo::db {

// The rows of one result, held in memory and shared by a row set and its clones. A row
// is known by its id (its place in the rows), which sorting never changes; deleted rows
// keep their id and are only marked.
class RowSet {
public:
    explicit RowSet(CompactResult result);

    const QList<ColumnInfo>& columns() const { return m_columns; }
    // The column of that name, compared without regard to case.
    std::optional<int> columnIndex(const QString& name) const;

    int rowCount() const { return m_values.rowCount(); }
    // Made anew on every call: read a value once where it is needed several times.
    QVariant value(int row, int column) const { return m_values.value(row, column); }
    void setValue(int row, int column, const QVariant& value) { m_values.setValue(row, column, value); }
    // Adds a row and returns its id.
    int append(const QList<QVariant>& values);

    bool isDeleted(int row) const { return m_deleted.at(row); }
    bool hasDeletedRows() const { return m_deletedCount > 0; }
    void markDeleted(int row);

private:
    QList<ColumnInfo> m_columns;
    CompactRows m_values;
    QList<bool> m_deleted;
    int m_deletedCount = 0;
};

} // namespace talvo::db
