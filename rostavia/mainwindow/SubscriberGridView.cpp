#include "rostavia/mainwindow/SubscriberGridView.h"

#include "rostavia/mainwindow/SubscriberGrid.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionHeader>

namespace talvo::rostavia {
namespace {

// Columns are sized to at most this many rows, those on screen first, not to every row
// of a list that may hold a whole dialing domain.
constexpr int rowsSizedToContents = 100;

// A header whose sorted column shows the style's up indicator for an ascending order
// and its down indicator for a descending one; a plain header hands the style the
// indicators the other way round.
class SortOrderHeader final : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (option->sortIndicator != QStyleOptionHeader::None)
            option->sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortUp
                                                                               : QStyleOptionHeader::SortDown;
    }
};

bool isMenuKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Menu || (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
}

} // namespace

SubscriberGridView::SubscriberGridView(SubscriberGrid& grid, QWidget* parent) : QTableView(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("vsflexgridSubscribers"));
    setHorizontalHeader(new SortOrderHeader(Qt::Horizontal, this));
    setModel(&grid.model());
    // The grid's own selection, so that the commands count the rows selected here.
    QItemSelectionModel* viewSelection = selectionModel();
    setSelectionModel(&grid.selection());
    delete viewSelection;

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    // One line of text a row, as a list of many rows reads best.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setResizeContentsPrecision(rowsSizedToContents);
    showSelectionMode(grid.multiSelect());

    connect(header, &QHeaderView::sectionClicked, this, &SubscriberGridView::sortByHeaderSection);
    connect(this, &QAbstractItemView::doubleClicked, &grid, &SubscriberGrid::openSubscriberPage);
    connect(&grid, &SubscriberGrid::columnsConfigured, this, &SubscriberGridView::showConfiguredColumns);
    connect(&grid, &SubscriberGrid::multiSelectChanged, this, &SubscriberGridView::showSelectionMode);
    connect(&grid, &SubscriberGrid::redrawChanged, this, &QWidget::setUpdatesEnabled);
    connect(&grid.model(), &SubscriberGridModel::columnsHiddenChanged, this, &SubscriberGridView::showHiddenColumns);
}

void SubscriberGridView::mousePressEvent(QMouseEvent* event)
{
    // Below the last row there is no row: the current one stays.
    const int row = rowAt(qRound(event->position().y()));
    if (event->button() == Qt::RightButton) {
        m_grid.pressRowForPopup(row);
        emit popupRequested(event->globalPosition().toPoint());
        return;
    }
    m_grid.pressRow(row);
    QTableView::mousePressEvent(event);
}

void SubscriberGridView::keyPressEvent(QKeyEvent* event)
{
    if (!isMenuKey(*event)) {
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
    requestPopupForSelection();
}

void SubscriberGridView::contextMenuEvent(QContextMenuEvent* event)
{
    // A press of the right button has opened the popup already.
    if (event->reason() == QContextMenuEvent::Keyboard)
        requestPopupForSelection();
    event->accept();
}

void SubscriberGridView::requestPopupForSelection()
{
    const int row = m_grid.rowForKeyboardPopup();
    if (row < 0)
        return;
    const QModelIndex index = model()->index(row, columnAt(0));
    scrollTo(index);
    emit popupRequested(viewport()->mapToGlobal(visualRect(index).bottomLeft()));
}

void SubscriberGridView::showHiddenColumns()
{
    const SubscriberGridModel& model = m_grid.model();
    for (int column = 0; column < model.columnCount(); ++column)
        setColumnHidden(column, model.isColumnHidden(column));
}

void SubscriberGridView::showConfiguredColumns()
{
    showHiddenColumns();
    resizeColumnsToContents();
    horizontalHeader()->setSortIndicator(m_grid.sortColumn(), m_grid.sortOrder());
}

void SubscriberGridView::showSelectionMode(bool multiSelect)
{
    // Several rows: each click adds its row to the selection or takes it out.
    setSelectionMode(multiSelect ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void SubscriberGridView::sortByHeaderSection(int column)
{
    // A column sorts ascending first; clicking it again turns the order round.
    const bool sortedByColumn = m_grid.sortColumn() == column;
    const Qt::SortOrder order = sortedByColumn && m_grid.sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                           : Qt::AscendingOrder;
    m_grid.sortBy(column, order);
}

} // namespace talvo::rostavia
