#include "rostavia/mainwindow/NetworkTreeView.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace talvo::rostavia {

NetworkTreeView::NetworkTreeView(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    // The one column is as wide as the longest label shown, so that no name is cut; a tree
    // wider than the pane scrolls sideways.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setHorizontalScrollMode(ScrollPerPixel);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setUniformRowHeights(true);
    connect(this, &QTreeView::clicked, this, &NetworkTreeView::nodeClicked);
}

void NetworkTreeView::makeVisible(const QModelIndex& node)
{
    for (QModelIndex ancestor = node.parent(); ancestor.isValid(); ancestor = ancestor.parent())
        expand(ancestor);
    scrollTo(node);
}

void NetworkTreeView::expandTopLevel()
{
    for (int row = 0; model() && row < model()->rowCount(); ++row)
        expand(model()->index(row, 0));
}

void NetworkTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // The selection moves only if the right-click lands on a node, and the listing stays.
        emit rightClicked(indexAt(event->position().toPoint()), event->position().toPoint());
        return;
    }
    QTreeView::mousePressEvent(event);
}

void NetworkTreeView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex before = currentIndex();
    QTreeView::keyPressEvent(event);
    if (currentIndex() != before && currentIndex().isValid())
        emit nodeClicked(currentIndex());
}

} // namespace talvo::rostavia
