/*
 * Recordset is a thin handle over a RecordsetState held by shared pointer; fields() hands that
 * same state to Fields, while clone gives the copy a state of its own. Opening runs the source
 * through the connection's session, or runs a command, and hands the compact rows to the state
 * with the base table read from the SQL text. Every move, search and sort first runs the state's
 * update step, the one update also calls, then acts on the state's RowCursor; forward-only row
 * sets refuse the operations that need scrolling.
 */
#include "platform/database/Recordset.h"

#include "platform/database/Command.h"
#include "platform/database/CommandState.h"
#include "platform/database/ConnectionState.h"
#include "platform/database/FindCriterion.h"
#include "platform/database/LayerFailures.h"
#include "platform/database/RecordsetState.h"
#include "platform/database/SortOrder.h"

namespace talvo::db {

Recordset::Recordset() : m_state(std::make_shared<RecordsetState>()) {}

CursorLocation Recordset::cursorLocation() const
{
    return m_state->location;
}

void Recordset::setCursorLocation(CursorLocation location)
{
    // The location can only change while closed; opening also fails on a row set already open.
    if (m_state->isOpen())
        fail::objectOpen();
    m_state->location = location;
}

void Recordset::open(const QString& source, const Connection& connection, CursorType cursorType, LockType lockType,
                     const QList<QVariant>& values)
{
    if (m_state->isOpen())
        fail::objectOpen();
    CompactResult result =
        connection.shared().run([&](Session& session) { return session.executeCompact(source, values); });
    m_state->adopt(std::move(result), connection, baseTableOf(source), cursorType, lockType);
}

void Recordset::open(const Command& command, CursorType cursorType, LockType lockType)
{
    if (m_state->isOpen())
        fail::objectOpen();
    CommandState& shared = command.shared();
    CompactResult result = shared.run();
    std::optional<BaseTable> base;
    // Only a text command has SQL to read a base table from; other command types open without one.
    if (shared.type == CommandType::Text)
        base = baseTableOf(shared.text);
    m_state->adopt(std::move(result), shared.connection, std::move(base), cursorType, lockType);
}

void Recordset::close()
{
    m_state->close();
}

ObjectState Recordset::state() const
{
    return m_state->isOpen() ? ObjectState::Open : ObjectState::Closed;
}

CursorType Recordset::cursorType() const
{
    return m_state->cursorType;
}

LockType Recordset::lockType() const
{
    return m_state->lockType;
}

bool Recordset::bof() const
{
    // While a new row is being added, neither end is reported.
    return !m_state->isAdding() && m_state->cursor().bof();
}

bool Recordset::eof() const
{
    return !m_state->isAdding() && m_state->cursor().eof();
}

int Recordset::recordCount() const
{
    const RowCursor& cursor = m_state->cursor();
    // A forward-only row set reports -1 rather than the count it holds.
    return m_state->cursorType == CursorType::ForwardOnly ? -1 : cursor.count();
}

void Recordset::moveFirst()
{
    // The update step runs before each move, so an edit pending on the current row is dealt with
    // before the cursor leaves it.
    m_state->update();
    m_state->cursor().moveFirst();
}

void Recordset::moveNext()
{
    m_state->update();
    m_state->cursor().moveNext();
}

void Recordset::movePrevious()
{
    m_state->requireScrollable(QStringLiteral("Moving backward"));
    m_state->update();
    m_state->cursor().movePrevious();
}

void Recordset::moveLast()
{
    m_state->requireScrollable(QStringLiteral("Moving to the last row"));
    m_state->update();
    m_state->cursor().moveLast();
}

void Recordset::move(int rows)
{
    // Only a backward move needs scrolling; forward moves and zero are allowed on a forward-only
    // row set.
    if (rows < 0)
        m_state->requireScrollable(QStringLiteral("Moving backward"));
    m_state->update();
    m_state->cursor().move(rows);
}

int Recordset::absolutePosition() const
{
    const RowCursor& cursor = m_state->cursor();
    return m_state->cursorType == CursorType::ForwardOnly ? positionUnknown : cursor.absolutePosition();
}

void Recordset::setAbsolutePosition(int position)
{
    m_state->requireScrollable(QStringLiteral("Setting the position"));
    m_state->update();
    m_state->cursor().setAbsolutePosition(position);
}

bool Recordset::find(const QString& criterion, int skipRows, SearchDirection direction, std::optional<Bookmark> start)
{
    if (direction == SearchDirection::Backward || start)
        m_state->requireScrollable(QStringLiteral("Searching backward or from a bookmark"));
    RowCursor& cursor = m_state->cursor();
    // The criterion is parsed before the update step, so a malformed criterion fails before that
    // step runs.
    const auto matches = FindCriterion::parse(criterion).matcherFor(cursor.rows());
    m_state->update();
    // A bookmark start is passed on as its row index.
    return cursor.find(matches, skipRows, direction, start ? std::optional<int>(start->row) : std::nullopt);
}

void Recordset::setSort(const QString& sort)
{
    m_state->requireScrollable(QStringLiteral("Sorting"));
    RowCursor& cursor = m_state->cursor();
    const SortOrder order = SortOrder::parse(sort, cursor.rows());
    m_state->update();
    // The new order is arranged from the current one, and the sort text is stored only once that
    // succeeds.
    cursor.setOrder(order.arrange(cursor.order(), cursor.rows()));
    m_state->sortText = sort;
}

QString Recordset::sort() const
{
    return m_state->sortText;
}

Bookmark Recordset::bookmark() const
{
    m_state->requireScrollable(QStringLiteral("Bookmarks"));
    const std::optional<int> row = m_state->cursor().currentRow();
    // With no current row there is no bookmark to give.
    if (!row)
        fail::noCurrentRecord();
    return {*row};
}

void Recordset::setBookmark(Bookmark bookmark)
{
    m_state->requireScrollable(QStringLiteral("Bookmarks"));
    m_state->update();
    // seek returns false for a row not in this row set, which is reported as a bad argument.
    if (!m_state->cursor().seek(bookmark.row))
        fail::badArgument(QStringLiteral("The bookmark is not a row of this row set."));
}

Recordset Recordset::clone() const
{
    m_state->requireScrollable(QStringLiteral("Cloning"));
    Recordset copy;
    // The copy's state comes from RecordsetState::clone, not from sharing this one.
    copy.m_state = m_state->clone();
    return copy;
}

Fields Recordset::fields() const
{
    return Fields(m_state);
}

void Recordset::addNew()
{
    m_state->addNew();
}

void Recordset::update()
{
    m_state->update();
}

void Recordset::cancelUpdate()
{
    m_state->cancelUpdate();
}

void Recordset::deleteCurrent()
{
    m_state->deleteCurrent();
}

} // namespace talvo::db
