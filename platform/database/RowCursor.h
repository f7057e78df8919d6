#pragma once

#include "platform/database/DataTypes.h"
#include "platform/database/RowSet.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace talvo::db {

// One row set's view of shared rows: their order and the current place, which may be
// before the first row (BOF) or after the last (EOF). Deleted rows are passed over by
// every move; a row deleted while current stays current until the next move.
class RowCursor {
public:
    // The rows in their natural order, at the first row.
    explicit RowCursor(std::shared_ptr<RowSet> rows);

    RowSet& rows() const { return *m_rows; }
    const std::shared_ptr<RowSet>& sharedRows() const { return m_rows; }

    bool bof() const { return m_index < 0 || count() == 0; }
    bool eof() const { return m_index >= size() || count() == 0; }
    // The id of the current row; none at BOF or EOF.
    std::optional<int> currentRow() const;
    // Rows that are not deleted.
    int count() const;

    void moveFirst();
    void moveLast();
    // Throw NoCurrentRecord when already past that end.
    void moveNext();
    void movePrevious();
    void move(int rows);

    // 1 for the first row; positionBof or positionEof at either end.
    int absolutePosition() const;
    // Throws BadArgument outside 1 to count().
    void setAbsolutePosition(int position);

    // Stands on the row; false when the row is not in this view.
    bool seek(int row);
    // Searches from the current row (or the start row), skipping that many rows first;
    // stands on the first row that matches, else at EOF (BOF backward).
    bool find(const std::function<bool(int row)>& matches, int skip, SearchDirection direction,
              std::optional<int> startRow);

    const std::vector<int>& order() const { return m_order; }
    // Takes the order and stands on its first row.
    void setOrder(std::vector<int> order);
    // Adds a new row at the end of the view and stands on it.
    void appendRow(int row);

private:
    int size() const { return static_cast<int>(m_order.size()); }
    int rowAt(int index) const { return m_order[static_cast<std::size_t>(index)]; }
    bool isLive(int index) const { return !m_rows->isDeleted(rowAt(index)); }
    // The next index of a live row in that direction, or the end it ran past.
    int step(int from, int direction) const;

    std::shared_ptr<RowSet> m_rows;
    std::vector<int> m_order;
    int m_index = 0;
};

} // namespace talvo::db
