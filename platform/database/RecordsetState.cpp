/*
 * Holds the state that copies of one row set share. adopt() builds a RowCursor over the result's
 * rows and a RowWriter for the connection. Field writes collect in a pending Edit, and update()
 * hands that Edit to the writer. Most operations call cursor() first, so a closed row set throws
 * ObjectClosed before anything else is checked.
 */
#include "platform/database/RecordsetState.h"

#include "platform/database/LayerFailures.h"
#include "platform/database/ValueCoercion.h"

namespace talvo::db {

void RecordsetState::adopt(CompactResult result, const Connection& connection, std::optional<BaseTable> base,
                           CursorType requestedCursor, LockType requestedLock)
{
    // Client-side rows are a snapshot: always static.
    cursorType = location == CursorLocation::Client ? CursorType::Static : requestedCursor;
    lockType = requestedLock;
    sortText.clear();
    // A result without rows leaves m_cursor empty, so isOpen() stays false, though the cursor and
    // lock types are still recorded.
    if (!result.hasRows)
        return;
    m_cursor.emplace(std::make_shared<RowSet>(std::move(result)));
    m_writer = std::make_shared<RowWriter>(connection, std::move(base));
}

void RecordsetState::close()
{
    // Called only for its check: closing a closed row set throws ObjectClosed.
    cursor();
    m_edit.reset();
    m_cursor.reset();
    m_writer.reset();
}

std::shared_ptr<RecordsetState> RecordsetState::clone() const
{
    auto copy = std::make_shared<RecordsetState>();
    copy->location = location;
    copy->cursorType = cursorType;
    copy->lockType = lockType;
    copy->sortText = sortText;
    copy->m_cursor = cursor();
    // Only the copy's cursor moves; it is a separate RowCursor sharing the RowSet, so this row set
    // keeps its place.
    copy->m_cursor->moveFirst();
    copy->m_writer = m_writer;
    return copy;
}

RowCursor& RecordsetState::cursor()
{
    if (!m_cursor)
        fail::objectClosed();
    return *m_cursor;
}

const RowCursor& RecordsetState::cursor() const
{
    if (!m_cursor)
        fail::objectClosed();
    return *m_cursor;
}

void RecordsetState::requireScrollable(const QString& operation) const
{
    cursor();
    if (cursorType == CursorType::ForwardOnly)
        fail::notAllowed(QStringLiteral("%1 on a forward-only row set.").arg(operation));
}

const ColumnInfo& RecordsetState::column(int index) const
{
    const QList<ColumnInfo>& columns = cursor().rows().columns();
    if (index < 0 || index >= columns.size())
        fail::itemNotFound(QString::number(index));
    return columns.at(index);
}

QVariant RecordsetState::fieldValue(int index) const
{
    column(index);
    if (m_edit) {
        const auto changed = m_edit->values.find(index);
        if (changed != m_edit->values.end())
            return changed->second;
        // A new row's unset fields read as null instead of falling through to the current row.
        if (!m_edit->row)
            return {};
    }
    return cursor().rows().value(currentRow(), index);
}

void RecordsetState::setFieldValue(int index, const QVariant& value)
{
    // The column is checked before the lock, so an unknown index throws ItemNotFound even on a
    // read-only row set.
    const DataType type = column(index).type;
    requireUpdatable();
    // The first change opens an Edit on the current row, throwing NoCurrentRecord when there is
    // none.
    if (!m_edit)
        m_edit = Edit{currentRow(), {}};
    m_edit->values[index] = coerceToType(value, type);
}

void RecordsetState::addNew()
{
    requireUpdatable();
    // Pending changes are saved before the new row starts; if that save throws, no new row is
    // begun.
    update();
    m_edit = Edit{};
}

void RecordsetState::update()
{
    cursor();
    if (!m_edit)
        return;
    RowSet& rows = cursor().rows();
    if (m_edit->row)
        m_writer->update(rows, *m_edit->row, m_edit->values);
    else
        cursor().appendRow(m_writer->insert(rows, m_edit->values));
    // Reset only after the write succeeds, so a failing write leaves the changes pending for
    // another update() or cancelUpdate().
    m_edit.reset();
}

void RecordsetState::deleteCurrent()
{
    requireUpdatable();
    const bool wasAdding = isAdding();
    // A new row that was never inserted is only dropped; otherwise pending changes are dropped and
    // the row is deleted on the server and marked in the shared rows.
    m_edit.reset();
    if (!wasAdding)
        m_writer->remove(cursor().rows(), currentRow());
}

int RecordsetState::currentRow() const
{
    const std::optional<int> row = cursor().currentRow();
    if (!row || cursor().rows().isDeleted(*row))
        fail::noCurrentRecord();
    return *row;
}

void RecordsetState::requireUpdatable() const
{
    cursor();
    if (lockType == LockType::ReadOnly)
        fail::notAllowed(QStringLiteral("the row set is read-only."));
}

} // namespace talvo::db
