#pragma once

#include <QTreeView>

namespace talvo::rostavia {

// The tree view of the network: tells which node the administrator clicks (or reaches
// with the keyboard) and where the right button is pressed, and shows a node that is
// made visible with its ancestors expanded. Long labels are shown whole: the view
// scrolls sideways to the longest label of the nodes shown.
class NetworkTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit NetworkTreeView(QWidget* parent = nullptr);

    // Expands the node's ancestors and scrolls it into view.
    void makeVisible(const QModelIndex& node);
    // Expands the top-level nodes of a tree that was built anew.
    void expandTopLevel();

signals:
    void nodeClicked(const QModelIndex& node);
    // The node under the pointer (invalid when there is none) and the pointer's place
    // in the view's viewport.
    void rightClicked(const QModelIndex& node, const QPoint& position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace talvo::rostavia
