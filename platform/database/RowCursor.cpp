/*
 * Moves over the shared rows through m_order, this view's row ids, with m_index as the place in
 * it: -1 for BOF and size() for EOF. Moves, positions and searches all pass through step() and
 * isLive().
 */
#include "platform/database/RowCursor.h"

#include "platform/database/LayerFailures.h"

#include <algorithm>
#include <numeric>

namespace talvo::db {
RowCursor::RowCursor(std::shared_ptr<RowSet> rows) : m_rows(std::move(rows)), m_order(static_cast<std::size_t>(m_rows->rowCount()))
{
    std::iota(m_order.begin(), m_order.end(), 0);
    moveFirst();
}

std::optional<int> RowCursor::currentRow() const
{
    if (m_index < 0 || m_index >= size())
        return std::nullopt;
    return rowAt(m_index);
}

int RowCursor::count() const
{
    // Without deletions every entry is live, so the count loop is skipped.
    if (!m_rows->hasDeletedRows())
        return size();
    int live = 0;
    for (int index = 0; index < size(); ++index)
        live += isLive(index) ? 1 : 0;
    return live;
}

int RowCursor::step(int from, int direction) const
{
    int index = from + direction;
    while (index >= 0 && index < size() && !isLive(index))
        index += direction;
    // Clamping keeps the result at -1 or size(). Example: three rows with the middle one deleted,
    // from index 0 forward, skip index 1 and return 2; from index 2 forward the result is 3, which
    // is EOF.
    return std::clamp(index, -1, size());
}

void RowCursor::moveFirst()
{
    m_index = step(-1, +1);
}

void RowCursor::moveLast()
{
    m_index = step(size(), -1);
}

void RowCursor::moveNext()
{
    move(1);
}

void RowCursor::movePrevious()
{
    move(-1);
}

void RowCursor::move(int rows)
{
    // Moving toward an end already reached throws, and move(0) does nothing.
    if ((rows > 0 && eof()) || (rows < 0 && bof()))
        fail::noCurrentRecord();
    const int direction = rows > 0 ? +1 : -1;
    for (int moved = 0; moved != rows; moved += direction) {
        m_index = step(m_index, direction);
        // Stops at the end it reaches, so moving 5 from the second of three rows stands at EOF.
        if (m_index < 0 || m_index >= size())
            break;
    }
}

int RowCursor::absolutePosition() const
{
    if (bof())
        return positionBof;
    if (eof())
        return positionEof;
    int position = 1;
    // Counts live rows before the place; with the middle of three rows deleted, index 2 gives
    // position 2.
    for (int index = 0; index < m_index; ++index)
        position += isLive(index) ? 1 : 0;
    return position;
}

void RowCursor::setAbsolutePosition(int position)
{
    if (position < 1 || position > count())
        fail::badArgument(QStringLiteral("Row %1 is out of range.").arg(position));
    moveFirst();
    // Example: position 3 stands on the first live row, then moves two live rows on.
    move(position - 1);
}

bool RowCursor::seek(int row)
{
    const auto found = std::find(m_order.begin(), m_order.end(), row);
    if (found == m_order.end())
        return false;
    m_index = static_cast<int>(found - m_order.begin());
    return true;
}

bool RowCursor::find(const std::function<bool(int row)>& matches, int skip, SearchDirection direction,
                     std::optional<int> startRow)
{
    if (startRow && !seek(*startRow))
        fail::badArgument(QStringLiteral("The start bookmark is not a row of this row set."));
    if (!currentRow())
        fail::noCurrentRecord();
    const int delta = direction == SearchDirection::Forward ? +1 : -1;
    // A current row deleted since it was reached is not tested; the search starts at the next live
    // row in its direction.
    if (!isLive(m_index))
        m_index = step(m_index, delta);
    for (int skipped = 0; skipped < skip && m_index >= 0 && m_index < size(); ++skipped)
        m_index = step(m_index, delta);
    for (; m_index >= 0 && m_index < size(); m_index = step(m_index, delta))
        if (matches(rowAt(m_index)))
            return true;
    return false;
}

void RowCursor::setOrder(std::vector<int> order)
{
    m_order = std::move(order);
    moveFirst();
}

void RowCursor::appendRow(int row)
{
    // Only this view's order gains the row, and it goes at the end whatever the sort; clones keep
    // their own orders.
    m_order.push_back(row);
    m_index = size() - 1;
}

} // namespace talvo::db
