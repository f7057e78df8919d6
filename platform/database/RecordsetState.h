#pragma once

#include "platform/database/BaseTable.h"
#include "platform/database/Connection.h"
#include "platform/database/RowCursor.h"
#include "platform/database/RowWriter.h"

#include <memory>
#include <optional>

namespace talvo::db {

// What the copies of one row set share: its rows and place while open, how it was
// opened, and the changes not yet saved.
class RecordsetState {
public:
    CursorLocation location = CursorLocation::Server;
    CursorType cursorType = CursorType::ForwardOnly;
    LockType lockType = LockType::ReadOnly;
    QString sortText;

    bool isOpen() const { return m_cursor.has_value(); }
    // Takes the result's rows; a result without rows leaves the row set closed.
    void adopt(CompactResult result, const Connection& connection, std::optional<BaseTable> base, CursorType cursorType,
               LockType lockType);
    void close();
    // A second state over the same rows, at the first row.
    std::shared_ptr<RecordsetState> clone() const;

    // Throw ObjectClosed while closed.
    RowCursor& cursor();
    const RowCursor& cursor() const;
    // Throws NotAllowed for a forward-only row set.
    void requireScrollable(const QString& operation) const;

    bool isAdding() const { return m_edit && !m_edit->row; }
    // Throws ItemNotFound for a column the rows do not have.
    const ColumnInfo& column(int index) const;
    QVariant fieldValue(int column) const;
    void setFieldValue(int column, const QVariant& value);

    void addNew();
    void update();
    void cancelUpdate() { m_edit.reset(); }
    void deleteCurrent();

private:
    struct Edit {
        std::optional<int> row; // none for a new row
        RowWriter::Changes values;
    };

    // The id of the current row; throws NoCurrentRecord when there is none or it was
    // deleted.
    int currentRow() const;
    void requireUpdatable() const;

    std::optional<RowCursor> m_cursor;
    std::shared_ptr<RowWriter> m_writer;
    std::optional<Edit> m_edit;
};

} // namespace talvo::db
