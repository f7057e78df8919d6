#include "rostavia/mainwindow/SubscriberGridView.h"

#include "rostavia/mainwindow/SubscriberGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace talvo::rostavia {
namespace {

// Columns are sized to at most this many rows, those on screen first, not to every row
// of a list that may hold a whole dialing domain.
constexpr int rowsSizedToContents = 100;

} // namespace

SubscriberGridView::SubscriberGridView(SubscriberGrid& grid, QWidget* parent) : QTableView(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("vsflexgridSubscribers"));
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
    m_grid.pressRow(rowAt(qRound(event->position().y())));
    if (event->button() == Qt::RightButton) {
        // The selection stays as it is: the popup acts on it.
        emit popupRequested(event->globalPosition().toPoint());
        return;
    }
    QTableView::mousePressEvent(event);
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
