#pragma once

#include "platform/database/DataTypes.h"
#include "platform/database/DatabaseExport.h"
#include "platform/database/Field.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace talvo::db {

class Command;
class Connection;
class RecordsetState;

// A row of a row set, as its bookmark; it stays valid across sorting and in clones.
struct Bookmark {
    int row = -1;
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

// The rows of a statement or procedure, held in memory, with a current row. Copies
// share the row set; clone() makes a second one over the same rows.
//
// A client-side row set (setCursorLocation(Client) before opening) is always static.
// A forward-only one counts no rows (recordCount() -1) and refuses moving backward,
// moveLast, bookmarks, sort and clone with NotAllowed. Changes go back to the single
// table or view of the source statement, by its key column; a read-only row set, or
// one whose rows have no such base, refuses them with NotAllowed.
class TALVO_DATABASE_EXPORT Recordset {
public:
    Recordset();

    CursorLocation cursorLocation() const;
    void setCursorLocation(CursorLocation location);

    // Runs the statement ("?" marks stand for the values) on the connection. Without
    // rows (a statement that returns none) the row set stays closed; that is no
    // failure. Throws ObjectOpen when already open.
    void open(const QString& source, const Connection& connection, CursorType cursorType = CursorType::ForwardOnly,
              LockType lockType = LockType::ReadOnly, const QList<QVariant>& values = {});
    void open(const Command& command, CursorType cursorType = CursorType::ForwardOnly,
              LockType lockType = LockType::ReadOnly);
    // Unsaved changes are dropped. Throws ObjectClosed when already closed.
    void close();
    ObjectState state() const;
    CursorType cursorType() const;
    LockType lockType() const;

    bool bof() const;
    bool eof() const;
    int recordCount() const;

    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    void move(int rows);
    // 1 for the first row; positionBof, positionEof, or positionUnknown when forward-only.
    int absolutePosition() const;
    void setAbsolutePosition(int position);

    // Searches with "Column op value" from the current row, or from the start row,
    // after skipping that many rows. Stands on the row found, else at EOF (BOF when
    // searching backward) and returns false. Throws ItemNotFound when the column is
    // missing, NoCurrentRecord without a current row and start.
    bool find(const QString& criterion, int skipRows = 0, SearchDirection direction = SearchDirection::Forward,
              std::optional<Bookmark> start = std::nullopt);

    // "A ASC, B DESC"; the empty text puts the rows back into their first order.
    // Stands on the first row afterwards.
    void setSort(const QString& sort);
    QString sort() const;

    Bookmark bookmark() const;
    // Throws BadArgument for a row that is not in this row set.
    void setBookmark(Bookmark bookmark);

    // A second row set over the same rows, standing at its first row; it stays open
    // when this one is closed.
    Recordset clone() const;

    Fields fields() const;

    // Starts a new row; update() inserts it with the fields that were set.
    void addNew();
    // Saves the changes of the current row or the new row. Moving to another row
    // saves them as well.
    void update();
    void cancelUpdate();
    // Deletes the current row at once; it stays current until the next move.
    void deleteCurrent();

private:
    std::shared_ptr<RecordsetState> m_state;
};

} // namespace talvo::db

Q_DECLARE_METATYPE(talvo::db::Recordset)
Q_DECLARE_METATYPE(talvo::db::Bookmark)
