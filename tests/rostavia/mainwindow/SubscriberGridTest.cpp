/*
 * Tests SubscriberGrid, the model behind the subscriber list, by filling it from GridFixture's
 * demo server nodes or from nodes that run a given statement. Each test calls
 * populateSubscribersGrid with a classRSV node, then checks rows through shown(), captions through
 * header(), the hidden columns, the status bar text and the log. sortBy, pressRow,
 * configureSubscribersColumns and openSubscriberPage all act on programState().rsSubscribers as
 * the last fill left it, so several tests check that a refill drops an earlier sort, selection or
 * current record. newLogText() returns everything logged so far in the test, so counts of a tag
 * add up across calls.
 */
#include "common/localize/Localize.h"
#include "common/splash/frmSplash.h"
#include "platform/EventPump.h"
#include "server/demo/DemoIds.h"
#include "tests/rostavia/mainwindow/GridFixture.h"

#include <QDir>
#include <QStandardItemModel>

#include <algorithm>

namespace talvo::rostavia::test {
namespace {

using server::demo::ObjectKind;

// Status text expected when the statement behind a fill fails.
const QString subscribersUnreadable =
    QStringLiteral("The subscribers could not be read. See the log file for the reason.");

// One row of every subscriber type and one of a type without a name.
const QString everyTypeCode = QStringLiteral(
    "SELECT 'a' AS Alias, 1 AS SubscriberType UNION ALL SELECT 'b', 2 UNION ALL SELECT 'c', 3 "
    "UNION ALL SELECT 'd', 5 UNION ALL SELECT 'e', 7 UNION ALL SELECT 'f', 8 UNION ALL SELECT 'g', 9 "
    "UNION ALL SELECT 'h', 10 UNION ALL SELECT 'i', 4");
// Text numbers for the type codes of everyTypeCode's rows 'a' to 'h', in row order; row 'i' has
// type 4, which has no name and shows as the bare code, so typeTexts() appends "4".
constexpr int typeTextNumbers[] = {1042, 1048, 1123, 1016, 1023, 1121, 1211, 1215};

// Fixture with no members of its own; the fill tests use GridFixture as it stands.
class GridFill : public GridFixture {};

TEST_F(GridFill, ListsTheNodesSubscribersWithCaptionsHiddenColumnsAndCount)
{
    classRSV node = serverNode(QStringLiteral("TALVO2"));
    // The fill must not apply this entry, because the hidden list checked below does not contain
    // Alias.
    node.dictColumnsHidden().add(QStringLiteral("alias"), 1); // left from an earlier result
    int configured = 0;
    QObject::connect(&grid, &SubscriberGrid::columnsConfigured, [&] { ++configured; });

    grid.populateSubscribersGrid(node);

    EXPECT_EQ(shown(QStringLiteral("Alias")),
              (QStringList{"amisbranchcontact", "cwhite", "dgreen", "eadmin"}));
    // The count is followed directly by text 1004, with nothing between; the clearing timer stays
    // off, so the message stays in the status bar.
    EXPECT_EQ(status.text(), QStringLiteral("4") + myLoadString(1004));
    EXPECT_FALSE(status.tmrStatusBarClear().isActive());
    EXPECT_EQ(header(QStringLiteral("DisplayName")), myLoadString(displayNameCaption));
    // Fields without a caption definition keep their field name as the caption.
    EXPECT_EQ(header(QStringLiteral("Alias")), QStringLiteral("Alias"));
    EXPECT_EQ(header(QStringLiteral("HomeServer")), QStringLiteral("HomeServer"));
    // Hidden: always (DirectoryId) and for want of a row that needs it (RemoteNodeId).
    QStringList hidden;
    for (int i = 0; i < model().columnCount(); ++i)
        if (model().isColumnHidden(i))
            hidden.append(model().columnKey(i));
    // Collected in column order, so RemoteNodeId comes before DirectoryId.
    EXPECT_EQ(hidden, (QStringList{"RemoteNodeId", "DirectoryId"}));
    // A fill emits columnsConfigured exactly once.
    EXPECT_EQ(configured, 1);
    EXPECT_FALSE(splash().isVisible());
    // Fields without a definition count no errors.
    EXPECT_FALSE(newLogText().contains(QStringLiteral("Err.Number")));
}

// NOSUCHSERVER has no subscribers, so the query succeeds but returns no rows.
TEST_F(GridFill, EmptyResultSaysNoSubscribersFoundAndStillSetsTheColumns)
{
    // Captions and hiding still run on the empty result, so the columns are set even without rows.
    classRSV node = serverNode(QStringLiteral("NOSUCHSERVER"));

    grid.populateSubscribersGrid(node);

    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(status.text(), myLoadString(1056));
    EXPECT_EQ(header(QStringLiteral("DisplayName")), myLoadString(displayNameCaption));
    EXPECT_TRUE(model().isColumnHidden(column(QStringLiteral("RemoteNodeId"))));
    EXPECT_FALSE(model().isColumnHidden(column(QStringLiteral("Alias"))));
}

// TALVO1 is filled first so that the failed refill has rows and columns to clear.
TEST_F(GridFill, FailedQuerySaysSoShowsNoRowsAndLogsTheReason)
{
    classRSV listed = serverNode(QStringLiteral("TALVO1"));
    grid.populateSubscribersGrid(listed);
    ASSERT_GT(model().rowCount(), 0);
    classRSV broken = statementNode(QStringLiteral("SELECT Alias FROM NoSuchTable"));

    grid.populateSubscribersGrid(broken);

    // The failed fill clears both rows and columns, and the splash ends even on this path.
    EXPECT_EQ(status.text(), subscribersUnreadable);
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(model().columnCount(), 0);
    EXPECT_FALSE(splash().isVisible());
    const QString log = newLogText();
    // The log names the routine and includes the database's reason, which mentions the missing
    // table.
    EXPECT_TRUE(log.contains(QStringLiteral("[frmMain]populateSubscribersGrid")));
    EXPECT_TRUE(log.contains(QStringLiteral("NoSuchTable")));
    // With no record after the failure there is no page address.
    EXPECT_EQ(grid.subscriberPageAddress(), QString());
}

// Indexes from a 100 by 100 model point past the grid's rows or columns, so data() cannot read
// them.
TEST_F(GridFill, ACellThatCannotBeReadShowsEmptyAndIsLoggedOnceAFill)
{
    classRSV node = serverNode(QStringLiteral("TALVO1"));
    grid.populateSubscribersGrid(node);
    const QStandardItemModel larger(100, 100); // its cells lie outside the grid
    const QString tag = QStringLiteral("[SubscriberGridModel]data");

    // Two bad reads in one fill: the tag is logged once, and good cells still read normally.
    EXPECT_FALSE(model().data(larger.index(99, 0)).isValid());
    EXPECT_FALSE(model().data(larger.index(0, 99)).isValid());
    EXPECT_EQ(model().data(model().index(0, column(QStringLiteral("Alias")))).toString(), talvo1Subscribers.first());
    // Log counts add up: one entry after the first fill and two after the refill with one more bad
    // read.
    EXPECT_EQ(newLogText().count(tag), 1);

    grid.populateSubscribersGrid(node);
    EXPECT_FALSE(model().data(larger.index(99, 0)).isValid());
    EXPECT_EQ(newLogText().count(tag), 2);
}

// The EventPump hook runs while the query is pumping events, so it sees the row count in the
// middle of the refill.
TEST_F(GridFill, ARefillLetsGoOfTheOldRowsBeforeItQueries)
{
    classRSV node = serverNode(QStringLiteral("TALVO1"));
    grid.populateSubscribersGrid(node);
    // Starts at -1 so that a hook that never ran fails the check instead of passing it.
    int rowsWhileQuerying = -1;
    platform::EventPump::setHook([&] { rowsWhileQuerying = model().rowCount(); });

    grid.populateSubscribersGrid(node);
    // Clearing the hook keeps later tests from calling into this test's captured lambda.
    platform::EventPump::setHook({});

    // Zero means the old rows were released before the query began, not after it.
    EXPECT_EQ(rowsWhileQuerying, 0);
    EXPECT_EQ(shown(QStringLiteral("Alias")), talvo1Subscribers);
}

// With every definition removed, each of the twelve fields F1 to F12 falls back to its own name.
TEST_F(GridFill, ManyFieldsWithoutDefinitionAreShownUnderTheirNames)
{
    programState().dictColumnDefinitions.clear();
    // A key whose item is no definition counts as none.
    programState().dictColumnDefinitions.add(QStringLiteral("f1"), QVariant());
    QStringList fields;
    for (int i = 1; i <= 12; ++i)
        fields.append(QStringLiteral("%1 AS F%1").arg(i));
    classRSV node = statementNode(QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")));
    int configured = 0;
    QObject::connect(&grid, &SubscriberGrid::columnsConfigured, [&] { ++configured; });

    grid.populateSubscribersGrid(node);
    // The lower-case key "f3" hides field F3, so hidden keys match column names regardless of
    // case.
    node.dictColumnsHidden().add(QStringLiteral("f3"), 1);
    grid.configureSubscribersColumns(node.dictColumnsHidden());

    // Only column index 2 (F3) is hidden, and only after the explicit reconfigure.
    ASSERT_EQ(model().columnCount(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(model().headerData(i, Qt::Horizontal).toString(), QStringLiteral("F%1").arg(i + 1));
        EXPECT_EQ(model().isColumnHidden(i), i == 2) << i;
    }
    // One columnsConfigured comes from the fill and one from configureSubscribersColumns.
    EXPECT_EQ(configured, 2);
    EXPECT_FALSE(newLogText().contains(QStringLiteral("Err.Number")));
}

// Fixture for type-name tests that switch to German through a .lang file in the fixture folder.
class GridTypes : public GridFixture {
protected:
    ~GridTypes() override
    {
        // Back to the program's own texts for the tests that follow.
        QDir(folder.path()).remove(QStringLiteral("TSTbrandingres_DEU.lang"));
        // Removing the file and reloading the languages gives the next tests the English texts
        // again.
        setLanguageId(englishLanguageId);
        InitalizeLanguages();
    }

    // Looks up every text in the current language, so after a switch it returns the texts the grid
    // should now show.
    QStringList typeTexts() const
    {
        QStringList texts;
        for (int number : typeTextNumbers)
            texts.append(myLoadString(number));
        return texts << QStringLiteral("4");
    }
};

TEST_F(GridTypes, TypeCodesShowAsPluralTypeNamesInTheCurrentLanguage)
{
    classRSV node = statementNode(everyTypeCode);
    grid.populateSubscribersGrid(node);
    EXPECT_EQ(shown(QStringLiteral("SubscriberType")), typeTexts());
    // The eighth row, type 10, shows text 1215 in English.
    EXPECT_EQ(shown(QStringLiteral("SubscriberType")).at(7), QStringLiteral("Pellan Networking Subscribers"));

    // A change of language captions anew from the same rows.
    folder.write(QStringLiteral("TSTbrandingres_DEU.lang"),
                 "1043\tAnzeigename\n1042\tVolle Teilnehmer\n1215\tTyp 10\n");
    setLanguageId(1031);
    InitalizeLanguages();
    // The bookmark shows that recaptioning does not move the recordset's current record.
    const db::Bookmark before = programState().rsSubscribers.bookmark();
    // Reconfiguring with the same hidden list recaptions the rows that are already loaded, without
    // a new fill.
    grid.configureSubscribersColumns(node.dictColumnsHidden());

    const QStringList german = shown(QStringLiteral("SubscriberType"));
    EXPECT_EQ(german.at(0), QStringLiteral("Volle Teilnehmer"));
    EXPECT_EQ(german.at(7), QStringLiteral("Typ 10"));
    EXPECT_EQ(german, typeTexts());
    EXPECT_EQ(programState().rsSubscribers.bookmark(), before);
}

// Only the display name caption is in the German file; its header must follow after a reconfigure.
TEST_F(GridTypes, CaptionsFollowTheLanguage)
{
    classRSV node = serverNode(QStringLiteral("TALVO3"));
    grid.populateSubscribersGrid(node);
    folder.write(QStringLiteral("TSTbrandingres_DEU.lang"), "1043\tAnzeigename\n");
    setLanguageId(1031);
    InitalizeLanguages();

    grid.configureSubscribersColumns(node.dictColumnsHidden());

    EXPECT_EQ(header(QStringLiteral("DisplayName")), QStringLiteral("Anzeigename"));
}

// Fills TALVO1 before each sort test; node is a member and is initialised before the constructor
// body runs.
class GridSort : public GridFixture {
protected:
    GridSort() { grid.populateSubscribersGrid(node); }

    classRSV node = serverNode(QStringLiteral("TALVO1"));
};

TEST_F(GridSort, SortsTheRecordsetByTheColumnInEitherOrder)
{
    QStringList descending = talvo1Subscribers;
    std::reverse(descending.begin(), descending.end());
    // The descending case comes first so the ascending case shows that an earlier DESC sort is
    // replaced.
    const struct {
        Qt::SortOrder order;
        const char* sortText;
        QStringList aliases;
    } cases[] = {
        {Qt::DescendingOrder, "Alias DESC", descending},
        {Qt::AscendingOrder, "Alias", talvo1Subscribers},
    };
    const int alias = column(QStringLiteral("Alias"));
    for (const auto& c : cases) {
        grid.sortBy(alias, c.order);

        // The recordset sort string is the field name, with " DESC" appended for descending.
        EXPECT_EQ(programState().rsSubscribers.sort(), QLatin1String(c.sortText));
        EXPECT_EQ(shown(QStringLiteral("Alias")), c.aliases);
        EXPECT_EQ(grid.sortColumn(), alias);
        EXPECT_EQ(grid.sortOrder(), c.order);
    }
}

// The counter is connected after the fixture's fill, so it counts only what the two sorts emit.
TEST_F(GridSort, KeepsTheColumnSetUpAndReplacesTheEarlierSort)
{
    int configured = 0;
    QObject::connect(&grid, &SubscriberGrid::columnsConfigured, [&] { ++configured; });
    grid.sortBy(column(QStringLiteral("Alias")), Qt::DescendingOrder);

    grid.sortBy(column(QStringLiteral("SubscriberType")), Qt::AscendingOrder);

    EXPECT_EQ(programState().rsSubscribers.sort(), QStringLiteral("SubscriberType"));
    // Ascending by SubscriberType puts code 1 first, whose text is 1042.
    EXPECT_EQ(shown(QStringLiteral("SubscriberType")).first(), myLoadString(1042));
    EXPECT_EQ(header(QStringLiteral("DisplayName")), myLoadString(displayNameCaption));
    EXPECT_TRUE(model().isColumnHidden(column(QStringLiteral("DirectoryId"))));
    // Each sortBy reconfigures the columns once, so captions and hidden columns survive a sort.
    EXPECT_EQ(configured, 2);
    EXPECT_FALSE(splash().isVisible());
}

// A fill clears the sort: no sort column (-1), an empty sort string, and the rows in query order.
TEST_F(GridSort, ANewFillIsUnsorted)
{
    grid.sortBy(column(QStringLiteral("Alias")), Qt::DescendingOrder);

    grid.populateSubscribersGrid(node);

    EXPECT_EQ(grid.sortColumn(), -1);
    EXPECT_EQ(programState().rsSubscribers.sort(), QString());
    EXPECT_EQ(shown(QStringLiteral("Alias")), talvo1Subscribers);
}

TEST_F(GridSort, AColumnTheGridLacksIsLoggedAndLeavesTheOrder)
{
    grid.sortBy(column(QStringLiteral("Alias")), Qt::DescendingOrder);

    // Column 99 is past the last column: the call is logged and neither the recordset sort nor the
    // grid's sort column changes.
    grid.sortBy(99, Qt::AscendingOrder);

    EXPECT_EQ(programState().rsSubscribers.sort(), QStringLiteral("Alias DESC"));
    EXPECT_EQ(grid.sortColumn(), column(QStringLiteral("Alias")));
    EXPECT_TRUE(newLogText().contains(QStringLiteral("[frmMain]vsflexgridSubscribers_BeforeSort")));
    EXPECT_FALSE(splash().isVisible());
}

// Same TALVO1 fill as GridSort, for row press and selection tests.
class GridPress : public GridFixture {
protected:
    GridPress() { grid.populateSubscribersGrid(node); }

    classRSV node = serverNode(QStringLiteral("TALVO1"));
};

// pressRow takes a row in the order shown, so after a descending sort row 2 must be the third
// alias of the reversed list.
TEST_F(GridPress, PressedRowBecomesTheCurrentRecordInTheShownOrder)
{
    grid.sortBy(column(QStringLiteral("Alias")), Qt::DescendingOrder);
    const QStringList aliases = shown(QStringLiteral("Alias"));

    grid.pressRow(2);
    EXPECT_EQ(currentAlias(), aliases.at(2));

    // Painting reads every row without moving the recordset.
    shown(QStringLiteral("Alias"));
    EXPECT_EQ(currentAlias(), aliases.at(2));

    // A press on the header leaves the current row.
    grid.pressRow(-1);
    EXPECT_EQ(currentAlias(), aliases.at(2));
}

TEST_F(GridPress, ARowThatIsNotThereIsLoggedAndLeavesTheCurrentRow)
{
    grid.pressRow(4);

    // rowCount is one past the last row; the press is logged and the record from pressRow(4) stays
    // current.
    grid.pressRow(model().rowCount());

    EXPECT_EQ(currentAlias(), talvo1Subscribers.at(4));
    EXPECT_TRUE(newLogText().contains(QStringLiteral("[frmMain]vsflexgridSubscribers_MouseDown")));
}

TEST_F(GridPress, SelectedRowsCountOnceEach)
{
    grid.setMultiSelect(true);
    const QItemSelectionModel::SelectionFlags rows =
        QItemSelectionModel::Select | QItemSelectionModel::Rows;
    // Whole rows 1 and 3 are selected from cells in different columns; each row counts once, not
    // once per cell.
    grid.selection().select(model().index(1, 0), rows);
    grid.selection().select(model().index(3, 2), rows);

    EXPECT_TRUE(grid.multiSelect());
    EXPECT_EQ(grid.selectedRowCount(), 2);

    // A refill clears the selection.
    grid.populateSubscribersGrid(node);
    EXPECT_EQ(grid.selectedRowCount(), 0);
}

// Fixture with no members of its own, for the page address tests.
class GridPage : public GridFixture {};

// The host is the lower-cased home server, DirID is the record's DirectoryId percent-encoded, and
// NavWidth=205 is always appended.
TEST_F(GridPage, OpensTheCurrentSubscribersPageWithItsPartsEncoded)
{
    const struct {
        const char* name;
        classRSV node;
        int row;
        QString address;
    } cases[] = {
        {"subscriber", serverNode(QStringLiteral("TALVO1")), 1,
         QStringLiteral("http://talvo1/Web/SA/FrameASP/SubsFrame.asp?DirID=")
             + server::demo::directoryId(QStringLiteral("TALVO1"), ObjectKind::Subscriber, QStringLiteral("asmith"))
             + QStringLiteral("&NavWidth=205")},
        {"query characters",
         statementNode(QStringLiteral("SELECT 'x' AS Alias, 'TALVO1' AS HomeServer, 'a&NavWidth=1#x' AS DirectoryId")), 0,
         QStringLiteral("http://talvo1/Web/SA/FrameASP/SubsFrame.asp?DirID=a%26NavWidth%3D1%23x&NavWidth=205")},
    };
    for (auto c : cases) {
        grid.populateSubscribersGrid(c.node);
        grid.pressRow(c.row);
        // Cleared after the press, so only what openSubscriberPage opens is compared.
        opened.clear();

        grid.openSubscriberPage();

        EXPECT_EQ(opened, QStringList{c.address}) << c.name;
    }
}

// Each case leaves no current subscriber or no usable host name, and nothing opens.
TEST_F(GridPage, NothingOpensWithoutACurrentSubscriberOrAHostName)
{
    const struct {
        const char* name;
        classRSV node;
    } cases[] = {
        {"empty list", serverNode(QStringLiteral("NOSUCHSERVER"))},
        {"failed query", statementNode(QStringLiteral("SELECT Alias FROM NoSuchTable"))},
        {"no host name",
         statementNode(QStringLiteral("SELECT 'x' AS Alias, 'evil.example/x?y' AS HomeServer, '1' AS DirectoryId"))},
    };
    for (auto c : cases) {
        grid.populateSubscribersGrid(c.node);
        // The log is measured before the call so that errors from the failed fill itself are not
        // counted against openSubscriberPage.
        const qsizetype logBefore = newLogText().size();

        grid.openSubscriberPage();

        EXPECT_TRUE(opened.isEmpty()) << c.name;
        EXPECT_FALSE(newLogText().mid(logBefore).contains(QStringLiteral("Err.Number"))) << c.name;
    }
}

} // namespace
} // namespace talvo::rostavia::test
