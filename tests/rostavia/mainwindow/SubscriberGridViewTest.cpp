/*
 * Tests SubscriberGridView, the QTableView that shows SubscriberGrid, by sending it synthetic
 * mouse and key events. The fixture shows a 900 by 600 view and fills it with TALVO1, so a row's
 * position comes from the visual rectangle of its Alias cell. Header clicks must end in
 * grid.sortBy and the header's sort arrow, row presses in the grid's current record and selection,
 * and popups are observed through popupRequested with a QSignalSpy. Hidden columns, column widths,
 * selection modes and the redraw switch are compared between view and model.
 */
#include "rostavia/mainwindow/SubscriberGridView.h"
#include "tests/rostavia/mainwindow/GridFixture.h"
#include "tests/rostavia/mainwindow/Screenshot.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace talvo::rostavia::test {
namespace {

class GridView : public GridFixture {
protected:
    GridView()
    {
        view.resize(900, 600);
        view.show();
        grid.populateSubscribersGrid(node);
    }

    // The event's own button is always the left one, while buttons gives the state held
    // afterwards, so a release passes Qt::NoButton.
    static void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    // A press followed by a release at the same point, as a real click delivers it.
    static void click(QWidget* widget, QPoint at)
    {
        send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    // Clicks at the middle of the key's section in viewport coordinates, so a scrolled header
    // still hits the right section.
    void clickHeader(const QString& key)
    {
        QHeaderView* header = view.horizontalHeader();
        const int section = column(key);
        click(header->viewport(), {header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                                   header->height() / 2});
    }

    // The centre of the row's Alias cell; Alias is never hidden, so the rectangle is not empty.
    QPoint rowCentre(int row) { return view.visualRect(model().index(row, column(QStringLiteral("Alias")))).center(); }

    // node must be declared before view and the fill run in the constructor body, since the fill
    // needs node and the view watches the grid.
    classRSV node = serverNode(QStringLiteral("TALVO1"));
    SubscriberGridView view{grid};
};

TEST_F(GridView, ShowsTheGridsRowsReadOnlyWithItsColumnSetUp)
{
    // frmMain's tests look the grid up by this object name.
    EXPECT_EQ(view.objectName(), QStringLiteral("vsflexgridSubscribers"));
    EXPECT_EQ(view.model(), &model());
    EXPECT_EQ(view.selectionModel(), &grid.selection());
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
    for (int i = 0; i < model().columnCount(); ++i)
        EXPECT_EQ(view.isColumnHidden(i), model().isColumnHidden(i)) << model().columnKey(i).toStdString();
    EXPECT_TRUE(view.isColumnHidden(column(QStringLiteral("DirectoryId"))));

    // Sized to contents, the caption included.
    const int displayName = column(QStringLiteral("DisplayName"));
    // The display name column must fit at least its header's size hint, caption included.
    EXPECT_GE(view.columnWidth(displayName), view.horizontalHeader()->sectionSizeHint(displayName));
    int widestAlias = 0;
    for (const QString& alias : shown(QStringLiteral("Alias")))
        widestAlias = std::max(widestAlias, view.fontMetrics().horizontalAdvance(alias));
    // Strictly wider than the widest alias, leaving room beyond the bare text.
    EXPECT_GT(view.columnWidth(column(QStringLiteral("Alias"))), widestAlias);
}

// The first click on a column sorts ascending, each further click on it turns the order, and a new
// column starts ascending again.
TEST_F(GridView, HeaderClicksSortAscendingThenTurnTheOrderAndShowTheArrow)
{
    QHeaderView* header = view.horizontalHeader();
    // No arrow before any sort.
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    const struct {
        const char* key;
        const char* sortText;
        Qt::SortOrder order;
    } clicks[] = {
        {"Alias", "Alias", Qt::AscendingOrder},
        {"Alias", "Alias DESC", Qt::DescendingOrder},
        {"Alias", "Alias", Qt::AscendingOrder},
        {"DisplayName", "DisplayName", Qt::AscendingOrder},
    };
    for (const auto& c : clicks) {
        clickHeader(QLatin1String(c.key));

        EXPECT_EQ(programState().rsSubscribers.sort(), QLatin1String(c.sortText));
        EXPECT_EQ(header->sortIndicatorSection(), column(QLatin1String(c.key))) << c.sortText;
        EXPECT_EQ(header->sortIndicatorOrder(), c.order) << c.sortText;
    }
    // Hidden columns stay hidden after the sort.
    EXPECT_TRUE(view.isColumnHidden(column(QStringLiteral("DirectoryId"))));

    // A new list is unsorted: no arrow.
    grid.populateSubscribersGrid(node);
    // A refill clears the sort, so the arrow goes too.
    EXPECT_EQ(header->sortIndicatorSection(), -1);
}

TEST_F(GridView, PressingARowMakesItCurrentAndDoubleClickingItOpensItsPage)
{
    click(view.viewport(), rowCentre(3));
    EXPECT_EQ(currentAlias(), talvo1Subscribers.at(3));

    // Below the last row: the current row stays.
    click(view.viewport(), {5, view.viewport()->height() - 2});
    EXPECT_EQ(currentAlias(), talvo1Subscribers.at(3));
    EXPECT_TRUE(opened.isEmpty());

    // A real double click arrives as press, release, double click, release; the page must open
    // once, for the row pressed.
    const QPoint second = rowCentre(1);
    send(view.viewport(), QEvent::MouseButtonPress, second, Qt::LeftButton);
    send(view.viewport(), QEvent::MouseButtonRelease, second, Qt::NoButton);
    send(view.viewport(), QEvent::MouseButtonDblClick, second, Qt::LeftButton);
    send(view.viewport(), QEvent::MouseButtonRelease, second, Qt::NoButton);

    EXPECT_EQ(currentAlias(), talvo1Subscribers.at(1));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().contains(QStringLiteral("/SubsFrame.asp?DirID=")));
}

TEST_F(GridView, TheAscendingSortShowsTheUpIndicator)
{
    // Which way the sorted column's indicator points: the rows of its pixels narrow
    // towards the tip.
    const auto indicatorPointsUp = [this] {
        QHeaderView* header = view.horizontalHeader();
        const int section = column(QStringLiteral("Alias"));
        const QImage image = header->grab().toImage();
        // Two pixels in from the section's right edge; the scan covers the 14 pixels to the left
        // of this point.
        const int right = header->sectionViewportPosition(section) + header->sectionSize(section) - 2;
        QList<int> widths; // dark pixels per row in the section's right end, top to bottom
        for (int y = 0; y < image.height(); ++y) {
            int dark = 0;
            for (int x = right - 14; x < right; ++x)
                dark += image.pixelColor(x, y).lightness() < 160 ? 1 : 0;
            if (dark > 0)
                widths.append(dark);
        }
        EXPECT_GE(widths.size(), 2) << "no indicator drawn";
        // Fewer than two rows with dark pixels fail the check above and return false; otherwise an
        // arrow that is narrower at the top points up.
        return widths.size() >= 2 && widths.first() < widths.last();
    };

    clickHeader(QStringLiteral("Alias"));
    ASSERT_EQ(view.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_TRUE(indicatorPointsUp());

    clickHeader(QStringLiteral("Alias"));
    ASSERT_EQ(view.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_FALSE(indicatorPointsUp());
}

// Each right press emits popupRequested, and the spy counts three.
TEST_F(GridView, RightButtonMakesTheRowUnderThePointerTheSelectedOneUnlessItIsSelected)
{
    QSignalSpy popups(&view, &SubscriberGridView::popupRequested);
    const auto rightPressAt = [this](QPoint at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    };

    // One row at a time: the pressed row replaces the selection.
    click(view.viewport(), rowCentre(0));
    rightPressAt(rowCentre(3));
    EXPECT_EQ(grid.selectedRows(), QList<int>{3});
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_EQ(currentAlias(), talvo1Subscribers.at(3));

    // Several rows: a press on one of them keeps them all for the popup.
    grid.setMultiSelect(true);
    view.clearSelection();
    click(view.viewport(), rowCentre(0));
    click(view.viewport(), rowCentre(2));
    rightPressAt(rowCentre(0));
    EXPECT_EQ(grid.selectedRows(), (QList<int>{0, 2}));
    EXPECT_EQ(currentAlias(), talvo1Subscribers.at(0));
    rightPressAt(rowCentre(4));
    EXPECT_EQ(grid.selectedRows(), QList<int>{4});
    EXPECT_EQ(currentAlias(), talvo1Subscribers.at(4));

    EXPECT_EQ(popups.count(), 3);
}

// Row 5 is made current without being selected, so the menu key must fall back to the first
// selected row.
TEST_F(GridView, MenuKeyAndShiftF10OpenThePopupForTheSelectedRows)
{
    QSignalSpy popups(&view, &SubscriberGridView::popupRequested);
    grid.setMultiSelect(true);
    click(view.viewport(), rowCentre(1));
    click(view.viewport(), rowCentre(3));
    // The keyboard moves the current row without selecting it.
    grid.selection().setCurrentIndex(model().index(5, 0), QItemSelectionModel::NoUpdate);

    QTest::keyClick(&view, Qt::Key_Menu);
    ASSERT_EQ(popups.count(), 1);
    EXPECT_EQ(currentAlias(), talvo1Subscribers.at(1)) << "the first selected row, the current one is not selected";
    EXPECT_EQ(grid.selectedRows(), (QList<int>{1, 3}));

    grid.selection().setCurrentIndex(model().index(3, 0), QItemSelectionModel::NoUpdate);
    // Row 3 is both current and selected, so it stays current; the popup point must lie within the
    // viewport, its right and bottom edges included.
    QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(popups.count(), 2);
    EXPECT_EQ(currentAlias(), talvo1Subscribers.at(3));
    const QPoint at = popups.last().first().toPoint();
    EXPECT_TRUE(view.viewport()->rect().adjusted(0, 0, 1, 1).contains(view.viewport()->mapFromGlobal(at)));

    // F10 alone is no menu key.
    QTest::keyClick(&view, Qt::Key_F10);
    EXPECT_EQ(popups.count(), 2);
}

// Runs in both modes; with the selection cleared, the current row is selected and made current
// before the popup.
TEST_F(GridView, WithNothingSelectedTheKeyboardPopupActsOnTheCurrentRow)
{
    QSignalSpy popups(&view, &SubscriberGridView::popupRequested);
    for (const bool multiSelect : {true, false}) {
        SCOPED_TRACE(multiSelect);
        grid.setMultiSelect(multiSelect);
        click(view.viewport(), rowCentre(0));
        view.clearSelection();
        grid.selection().setCurrentIndex(model().index(4, 0), QItemSelectionModel::NoUpdate);
        const qsizetype before = popups.count();

        QTest::keyClick(&view, Qt::Key_Menu);

        ASSERT_EQ(popups.count(), before + 1);
        EXPECT_EQ(currentAlias(), talvo1Subscribers.at(4));
        EXPECT_EQ(grid.selectedRows(), QList<int>{4}) << "shown selected, as the commands act on the selection";
    }

    // Without a current row there is nothing to act on.
    view.clearSelection();
    grid.selection().setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(popups.count(), 2);
}

// Two clicks select both rows only in multi-select; in single selection the second click replaces
// the first.
TEST_F(GridView, SeveralRowsAreSelectableOnlyInMultiSelectMode)
{
    const struct {
        bool multiSelect;
        QAbstractItemView::SelectionMode mode;
        int selectedRows;
    } cases[] = {
        {true, QAbstractItemView::MultiSelection, 2},
        {false, QAbstractItemView::SingleSelection, 1},
    };
    for (const auto& c : cases) {
        grid.setMultiSelect(c.multiSelect);
        view.clearSelection();

        click(view.viewport(), rowCentre(0));
        click(view.viewport(), rowCentre(2));

        EXPECT_EQ(view.selectionMode(), c.mode);
        EXPECT_EQ(grid.selectedRowCount(), c.selectedRows) << c.multiSelect;
    }
}

// setRedraw on the grid turns the view's updates off and on.
TEST_F(GridView, PaintingStopsWhileTheGridIsRebuilt)
{
    grid.setRedraw(false);
    EXPECT_FALSE(view.updatesEnabled());

    grid.setRedraw(true);
    EXPECT_TRUE(view.updatesEnabled());
}

// Two Alias header clicks leave a descending sort with its arrow, and row 2 selected, for the
// saved picture.
TEST_F(GridView, Screenshot)
{
    clickHeader(QStringLiteral("Alias"));
    clickHeader(QStringLiteral("Alias"));
    click(view.viewport(), rowCentre(2));

    EXPECT_TRUE(saveScreenshot(view, QStringLiteral("subscriber-grid")));
}

} // namespace
} // namespace talvo::rostavia::test
