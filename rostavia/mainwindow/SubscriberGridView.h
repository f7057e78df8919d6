#pragma once

#include <QTableView>

namespace talvo::rostavia {

class SubscriberGrid;

// The subscriber grid on the screen: the rows of a SubscriberGrid, read-only and selected
// as whole rows. A header click sorts, a press makes the row under the mouse the
// recordset's current row, and a double-click on a row opens that subscriber's page.
// The right button, the menu key and Shift+F10 ask for the popup.
class SubscriberGridView : public QTableView {
    Q_OBJECT
public:
    explicit SubscriberGridView(SubscriberGrid& grid, QWidget* parent = nullptr);

signals:
    // The popup is to open at that place on the screen. The row it acts on is the
    // recordset's current row by then, and shown selected.
    void popupRequested(const QPoint& globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The keyboard's popup: for the selected rows, or the current row when none is
    // selected, at the row it acts on.
    void requestPopupForSelection();
    void showHiddenColumns();
    void showConfiguredColumns();
    void showSelectionMode(bool multiSelect);
    void sortByHeaderSection(int column);

    SubscriberGrid& m_grid;
};

} // namespace talvo::rostavia
