/*
 * Tests how a Recordset moves, counts, finds, sorts, bookmarks and clones over a five-row
 * read-only result served by a fake server. The fixture loads those rows and opens the connection
 * before each test. Each test then opens a recordset through the open helper, choosing the cursor
 * type and location. Failures are checked by comparing the error number that failureNumberOf
 * reports for a lambda, so a test can go on after an expected refusal and check the state it
 * leaves.
 */
#include "FailureNumber.h"
#include "FakeServer.h"

#include "platform/database/Recordset.h"

namespace talvo::db::test {
namespace {

// Source text of every recordset the fixture opens. Its five columns are the five loaded into the
// fake server's rows below.
const QString source = QStringLiteral("SELECT Alias, LastName, Extension, ObjectId, IsPrimary FROM vw_Subscriber");

// Builds a braced GUID from n, zero-padded to twelve decimal digits. For example, guid(3) gives
// "{8F3A0000-0000-0000-0000-000000000003}", which the find test matches through a lowercase,
// unbraced literal.
QString guid(int n)
{
    return QStringLiteral("{8F3A0000-0000-0000-0000-%1}").arg(n, 12, 10, QLatin1Char('0'));
}

class RecordsetNavigationTest : public FakeServerTest {
protected:
    RecordsetNavigationTest()
    {
        // The rows are chosen to exercise edge cases. The null LastName of clee shows where nulls
        // sort. "O'Brien" needs a doubled quote in a criterion. Lowercase "fox" and the accented
        // "Émile"/"Écrivain" exercise comparisons that ignore case.
        server->rows = rowsOf(
            {{QStringLiteral("Alias"), DataType::VarWChar, 64},
             {QStringLiteral("LastName"), DataType::VarWChar, 64},
             {QStringLiteral("Extension"), DataType::Integer, 4},
             {QStringLiteral("ObjectId"), DataType::Guid, 16},
             {QStringLiteral("IsPrimary"), DataType::Boolean, 1}},
            {
                {QStringLiteral("asmith"), QStringLiteral("Smith"), 1001, guid(1), true},
                {QStringLiteral("bjones"), QStringLiteral("O'Brien"), 1002, guid(2), false},
                {QStringLiteral("clee"), QVariant(), 1003, guid(3), true},
                {QStringLiteral("dfox"), QStringLiteral("fox"), 1004, guid(4), false},
                {QStringLiteral("Émile"), QStringLiteral("Écrivain"), 1005, guid(5), true},
            });
        // Opened after the rows are set, so every recordset opened on this connection sees them.
        connection = openConnection();
    }

    // Defaults to a static server-side cursor, which can scroll both ways and count rows. Every
    // recordset it opens is read-only.
    Recordset open(CursorType cursorType = CursorType::Static,
                   CursorLocation location = CursorLocation::Server)
    {
        Recordset rows;
        rows.setCursorLocation(location);
        rows.open(source, connection, cursorType, LockType::ReadOnly);
        return rows;
    }

    // Looks the column up as "alias" in lowercase, so it depends on lookups ignoring case. It
    // raises NoCurrentRecord when called at BOF or EOF.
    static QString alias(const Recordset& rows) { return rows.fields().item(QStringLiteral("alias")).value().toString(); }

    // The aliases from the current row to the end.
    static QStringList remainingAliases(Recordset& rows)
    {
        QStringList aliases;
        // Leaves the recordset at EOF, so a caller that needs the rows again must move back first.
        for (; !rows.eof(); rows.moveNext())
            aliases.append(alias(rows));
        return aliases;
    }

    Connection connection;
};

TEST_F(RecordsetNavigationTest, MovesThroughTheRowsAndStopsAtEitherEnd)
{
    // A freshly opened, non-empty recordset sits on its first row, and positions count from 1.
    Recordset rows = open();
    EXPECT_FALSE(rows.bof());
    EXPECT_EQ(rows.absolutePosition(), 1);
    EXPECT_EQ(alias(rows), QStringLiteral("asmith"));

    rows.moveLast();
    EXPECT_EQ(alias(rows), QStringLiteral("Émile"));
    rows.moveNext();
    EXPECT_TRUE(rows.eof());
    // Moving past the last row lands on EOF, and absolutePosition reports the positionEof marker
    // rather than 6.
    EXPECT_EQ(rows.absolutePosition(), positionEof);
    EXPECT_EQ(failureNumberOf([&] { rows.fields().item(0).value(); }), ErrorNumber::NoCurrentRecord);
    EXPECT_EQ(failureNumberOf([&] { rows.moveNext(); }), ErrorNumber::NoCurrentRecord);

    // Moves relative to EOF, which counts as the slot after row 5, so -2 lands on row 4 (dfox).
    rows.move(-2);
    EXPECT_EQ(alias(rows), QStringLiteral("dfox"));
    // Overshooting backwards from row 4 stops at BOF instead of failing. The next moveNext then
    // lands on row 1.
    rows.move(-10);
    EXPECT_TRUE(rows.bof());
    EXPECT_EQ(rows.absolutePosition(), positionBof);
    EXPECT_EQ(failureNumberOf([&] { rows.movePrevious(); }), ErrorNumber::NoCurrentRecord);
    rows.moveNext();
    EXPECT_EQ(alias(rows), QStringLiteral("asmith"));

    rows.setAbsolutePosition(3);
    EXPECT_EQ(alias(rows), QStringLiteral("clee"));
    // With five rows, position 6 is out of range and is refused as a bad argument. Moving to it
    // does not give EOF.
    EXPECT_EQ(failureNumberOf([&] { rows.setAbsolutePosition(6); }), ErrorNumber::BadArgument);
}

// Only a forward-only cursor on the server leaves the count unknown (-1). A client-side location
// turns any requested type into Static, and the table covers both the requested and the effective
// cursor type.
TEST_F(RecordsetNavigationTest, CountsRowsUnlessForwardOnly)
{
    struct Case {
        CursorType requested;
        CursorLocation location;
        int count;
        CursorType effective;
    };
    const QList<Case> cases{
        {CursorType::ForwardOnly, CursorLocation::Server, -1, CursorType::ForwardOnly},
        {CursorType::Static, CursorLocation::Server, 5, CursorType::Static},
        {CursorType::Keyset, CursorLocation::Server, 5, CursorType::Keyset},
        {CursorType::Dynamic, CursorLocation::Server, 5, CursorType::Dynamic},
        {CursorType::ForwardOnly, CursorLocation::Client, 5, CursorType::Static},
        {CursorType::Dynamic, CursorLocation::Client, 5, CursorType::Static},
    };
    for (const Case& c : cases) {
        // Folds the requested type and the location into one number so a failing case can be told
        // apart in the output.
        SCOPED_TRACE(static_cast<int>(c.requested) * 10 + static_cast<int>(c.location));
        const Recordset rows = open(c.requested, c.location);
        EXPECT_EQ(rows.recordCount(), c.count);
        EXPECT_EQ(rows.cursorType(), c.effective);
    }
}

// Every operation that needs to go backwards, jump, or copy the cursor is refused with NotAllowed
// on a forward-only recordset.
TEST_F(RecordsetNavigationTest, ForwardOnlyRefusesWhatNeedsScrolling)
{
    const QList<std::pair<const char*, std::function<void(Recordset&)>>> refused{
        {"movePrevious", [](Recordset& rows) { rows.movePrevious(); }},
        {"moveLast", [](Recordset& rows) { rows.moveLast(); }},
        {"move back", [](Recordset& rows) { rows.move(-1); }},
        {"bookmark", [](Recordset& rows) { rows.bookmark(); }},
        {"setBookmark", [](Recordset& rows) { rows.setBookmark({0}); }},
        {"clone", [](Recordset& rows) { rows.clone(); }},
        {"sort", [](Recordset& rows) { rows.setSort(QStringLiteral("Alias")); }},
        {"find backward", [](Recordset& rows) {
             rows.find(QStringLiteral("Alias = 'x'"), 0, SearchDirection::Backward);
         }},
    };
    for (const auto& [name, operation] : refused) {
        SCOPED_TRACE(name);
        Recordset rows = open(CursorType::ForwardOnly);
        // Steps onto row 2 first, so the refusal comes from the cursor type and not from the lack
        // of a current row.
        rows.moveNext();
        EXPECT_EQ(failureNumberOf([&] { operation(rows); }), ErrorNumber::NotAllowed);
    }

    Recordset rows = open(CursorType::ForwardOnly);
    EXPECT_EQ(remainingAliases(rows).size(), 5);
    // After a full pass to EOF, moveFirst is still allowed and returns to the first row. The
    // position, however, stays unknown.
    rows.moveFirst();
    EXPECT_EQ(alias(rows), QStringLiteral("asmith"));
    EXPECT_EQ(rows.absolutePosition(), positionUnknown);
}

TEST_F(RecordsetNavigationTest, EmptyRowsAreOpenAtBothEndsAndNoRowsLeaveItClosed)
{
    // Clears the data rows but keeps the column list, so the query still returns a result set.
    server->rows.rows.clear();
    Recordset empty = open();
    EXPECT_EQ(empty.state(), ObjectState::Open);
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    // An empty result is Open with BOF and EOF both true. moveFirst on it does not fail and stays
    // at EOF.
    EXPECT_EQ(empty.recordCount(), 0);
    empty.moveFirst();
    EXPECT_TRUE(empty.eof());

    Recordset none;
    // A statement that returns no result set leaves the recordset Closed with no fields. Closing
    // it again is refused as ObjectClosed.
    none.open(QStringLiteral("DELETE GlobalSubscriber FROM GlobalSubscriber WHERE SubscriberObjectId = ?"), connection,
              CursorType::Keyset, LockType::Optimistic, {guid(1)});
    EXPECT_EQ(none.state(), ObjectState::Closed);
    EXPECT_EQ(none.fields().count(), 0);
    EXPECT_EQ(failureNumberOf([&] { none.close(); }), ErrorNumber::ObjectClosed);
    // Connection::execute returns a closed recordset for a statement without rows, and the server
    // still receives the statement unchanged.
    EXPECT_EQ(connection.execute(QStringLiteral("UPDATE CallHandler SET Undeletable = 0")).state(), ObjectState::Closed);
    EXPECT_EQ(server->statements.last().sql, QStringLiteral("UPDATE CallHandler SET Undeletable = 0"));
}

TEST_F(RecordsetNavigationTest, LooksFieldsUpByNameWithoutRegardToCase)
{
    Recordset rows = open();
    const Fields fields = rows.fields();
    EXPECT_EQ(fields.count(), 5);
    EXPECT_EQ(fields.item(QStringLiteral("EXTENSION")).value(), 1001);
    EXPECT_EQ(fields.item(QStringLiteral("objectid")).type(), DataType::Guid);
    // Numeric indexes start at 0, so index 2 is the third column, and index 5 is already past the
    // end.
    EXPECT_EQ(fields.item(2).name(), QStringLiteral("Extension"));
    EXPECT_EQ(failureNumberOf([&] { fields.item(QStringLiteral("Missing")); }), ErrorNumber::ItemNotFound);
    // An out-of-range index raises the same ItemNotFound as an unknown name.
    EXPECT_EQ(failureNumberOf([&] { fields.item(5); }), ErrorNumber::ItemNotFound);
}

// Each case opens a fresh recordset on row 1 and searches forward from there. An empty expected
// alias means the search runs off the end.
TEST_F(RecordsetNavigationTest, FindsTheFirstRowThatMeetsTheCriterion)
{
    struct Case {
        QString criterion;
        QString expected; // empty: not found
    };
    // Cases cover several behaviours. Names and string values ignore case, and brackets around a
    // name are allowed. A doubled quote stands for one quote. Both '*' and '%' act as wildcards.
    // Numbers match text such as '1004' and 1001.0. GUIDs match without braces and in lowercase.
    // An empty GUID finds nothing rather than failing, and 0 matches false.
    const QList<Case> cases{
        {QStringLiteral("Alias = 'bjones'"), QStringLiteral("bjones")},
        {QStringLiteral("alias='BJONES'"), QStringLiteral("bjones")},
        {QStringLiteral("[Alias] = 'clee'"), QStringLiteral("clee")},
        {QStringLiteral("LastName = 'o''brien'"), QStringLiteral("bjones")},
        {QStringLiteral("LastName = 'écrivain'"), QStringLiteral("Émile")},
        {QStringLiteral("LastName <> 'Smith'"), QStringLiteral("bjones")},
        {QStringLiteral("LastName LIKE 'o*'"), QStringLiteral("bjones")},
        {QStringLiteral("LastName like '%OX'"), QStringLiteral("dfox")},
        {QStringLiteral("LastName LIKE 'x%'"), QString()},
        {QStringLiteral("Extension = 1003"), QStringLiteral("clee")},
        {QStringLiteral("Extension > 1003"), QStringLiteral("dfox")},
        {QStringLiteral("Extension >= '1004'"), QStringLiteral("dfox")},
        {QStringLiteral("Extension < 1001"), QString()},
        {QStringLiteral("Extension <= 1001.0"), QStringLiteral("asmith")},
        {QStringLiteral("ObjectId = '8f3a0000-0000-0000-0000-000000000003'"), QStringLiteral("clee")},
        {QStringLiteral("ObjectId = ''"), QString()},
        {QStringLiteral("IsPrimary = 0"), QStringLiteral("bjones")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criterion.toStdString());
        Recordset rows = open();
        // find returns whether a row matched and leaves the cursor on it. On a miss the cursor is
        // at EOF.
        EXPECT_EQ(rows.find(c.criterion), !c.expected.isEmpty());
        if (c.expected.isEmpty())
            EXPECT_TRUE(rows.eof());
        else
            EXPECT_EQ(alias(rows), c.expected);
    }
}

TEST_F(RecordsetNavigationTest, SearchesOnFromWhereTheLastSearchStopped)
{
    Recordset rows = open(CursorType::ForwardOnly);
    const QString primary = QStringLiteral("IsPrimary = 1");
    QStringList found;
    // The first call skips 0 rows so row 1 itself can match. Later calls skip 1 so a search does
    // not find the row it already stands on. This works on a forward-only cursor because the
    // search only moves forward.
    while (rows.find(primary, found.isEmpty() ? 0 : 1))
        found.append(alias(rows));
    EXPECT_EQ(found, (QStringList{QStringLiteral("asmith"), QStringLiteral("clee"), QStringLiteral("Émile")}));
    EXPECT_TRUE(rows.eof());
    // Once a failed search has reached EOF, searching again is refused instead of returning false.
    EXPECT_EQ(failureNumberOf([&] { rows.find(primary); }), ErrorNumber::NoCurrentRecord);
}

TEST_F(RecordsetNavigationTest, FindsBackwardAndFromABookmark)
{
    Recordset rows = open();
    rows.moveLast();
    // Searches backward from row 5 (Émile, primary) and stops at row 4 (dfox, not primary).
    ASSERT_TRUE(rows.find(QStringLiteral("IsPrimary = 0"), 0, SearchDirection::Backward));
    EXPECT_EQ(alias(rows), QStringLiteral("dfox"));
    const Bookmark dfox = rows.bookmark();
    EXPECT_FALSE(rows.find(QStringLiteral("Alias = 'zz'"), 0, SearchDirection::Backward));
    // A failed backward search ends at BOF, the mirror of a forward miss ending at EOF.
    EXPECT_TRUE(rows.bof());

    // Starts from the dfox bookmark and skips it. The search passes clee (primary) and stops at
    // bjones, the next non-primary row going backward.
    ASSERT_TRUE(rows.find(QStringLiteral("IsPrimary = 0"), 1, SearchDirection::Backward, dfox));
    EXPECT_EQ(alias(rows), QStringLiteral("bjones"));
}

TEST_F(RecordsetNavigationTest, RefusesCriteriaItCannotApply)
{
    // An unknown column gives ItemNotFound. Unparsable text (unknown operator, unclosed quote,
    // unquoted word) gives BadArgument. A value that cannot convert to the column's type gives
    // WrongType.
    const QList<std::pair<QString, int>> cases{
        {QStringLiteral("Missing = 1"), ErrorNumber::ItemNotFound},
        {QStringLiteral("Alias ~ 'x'"), ErrorNumber::BadArgument},
        {QStringLiteral("Alias = 'open"), ErrorNumber::BadArgument},
        {QStringLiteral("Alias = x"), ErrorNumber::BadArgument},
        {QStringLiteral("Extension = 'abc'"), ErrorNumber::WrongType},
    };
    for (const auto& [criterion, number] : cases) {
        SCOPED_TRACE(criterion.toStdString());
        Recordset rows = open();
        EXPECT_EQ(failureNumberOf([&] { rows.find(criterion); }), number);
    }
}

// Each case sorts the same recordset. Nulls sort first, text ignores case (fox before O'Brien),
// and a later key breaks ties. An empty sort restores the order the rows came in.
TEST_F(RecordsetNavigationTest, SortsByColumnsWithNullFirstAndTextWithoutRegardToCase)
{
    const QList<std::pair<QString, QStringList>> cases{
        {QStringLiteral("Extension DESC"),
         {QStringLiteral("Émile"), QStringLiteral("dfox"), QStringLiteral("clee"), QStringLiteral("bjones"),
          QStringLiteral("asmith")}},
        {QStringLiteral("LastName"),
         {QStringLiteral("clee"), QStringLiteral("dfox"), QStringLiteral("bjones"), QStringLiteral("asmith"),
          QStringLiteral("Émile")}},
        {QStringLiteral("isprimary desc, [Alias] ASC"),
         {QStringLiteral("asmith"), QStringLiteral("clee"), QStringLiteral("Émile"), QStringLiteral("bjones"),
          QStringLiteral("dfox")}},
        {QString(),
         {QStringLiteral("asmith"), QStringLiteral("bjones"), QStringLiteral("clee"), QStringLiteral("dfox"),
          QStringLiteral("Émile")}},
    };
    Recordset rows = open();
    for (const auto& [sort, expected] : cases) {
        SCOPED_TRACE(sort.toStdString());
        // Moving to the last row first shows that setSort returns the cursor to the first row,
        // since remainingAliases then still yields all five.
        rows.moveLast();
        rows.setSort(sort);
        EXPECT_EQ(rows.sort(), sort);
        EXPECT_EQ(remainingAliases(rows), expected);
    }
    // A sort on an unknown column is refused with ItemNotFound.
    EXPECT_EQ(failureNumberOf([&] { rows.setSort(QStringLiteral("Missing DESC")); }), ErrorNumber::ItemNotFound);
}

TEST_F(RecordsetNavigationTest, BookmarksSurviveSortingAndCloning)
{
    Recordset rows = open();
    rows.find(QStringLiteral("Alias = 'clee'"));
    // The bookmark is taken in the unsorted order, where clee is row 3.
    const Bookmark clee = rows.bookmark();

    rows.setSort(QStringLiteral("Extension DESC"));
    // The bookmark still finds clee after sorting. Under Extension DESC the order is Émile, dfox,
    // clee, bjones, asmith, so clee happens to stay at position 3.
    rows.setBookmark(clee);
    EXPECT_EQ(alias(rows), QStringLiteral("clee"));
    EXPECT_EQ(rows.absolutePosition(), 3);

    Recordset copy = rows.clone();
    EXPECT_EQ(alias(copy), QStringLiteral("Émile")); // the clone starts at its first row, in the same order
    copy.setBookmark(clee);
    EXPECT_EQ(alias(copy), QStringLiteral("clee"));
    // A bookmark that matches no row is refused as BadArgument.
    EXPECT_EQ(failureNumberOf([&] { copy.setBookmark({99}); }), ErrorNumber::BadArgument);
}

TEST_F(RecordsetNavigationTest, AClonesHasItsOwnPlaceAndOutlivesTheOriginal)
{
    Recordset rows = open(CursorType::Static, CursorLocation::Client);
    rows.moveLast();
    Recordset copy = rows.clone();
    // Copying the Recordset value shares the cursor and its state. So moving sameRows moves rows
    // too, from Émile back to dfox.
    Recordset sameRows = rows; // a copy of the handle is the same row set
    sameRows.movePrevious();
    EXPECT_EQ(alias(rows), QStringLiteral("dfox"));
    // The clone has its own cursor, starting at the first row, and is not affected by moves on the
    // original.
    EXPECT_EQ(alias(copy), QStringLiteral("asmith"));

    // Closing through one handle closes every copy of it, but the clone stays open with all five
    // rows.
    rows.close();
    EXPECT_EQ(sameRows.state(), ObjectState::Closed);
    EXPECT_EQ(copy.state(), ObjectState::Open);
    EXPECT_EQ(copy.recordCount(), 5);
    EXPECT_EQ(remainingAliases(copy).size(), 5);
}

} // namespace
} // namespace talvo::db::test
