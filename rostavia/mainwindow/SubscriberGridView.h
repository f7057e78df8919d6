#pragma once

#include <QTableView>

namespace talvo::rostavia {

class SubscriberGrid;

// The subscriber grid on the screen: the rows of a SubscriberGrid, read-only and selected
// as whole rows. A header click sorts, a press makes the row under the mouse the
// recordset's current row, and a double-click on a row opens that subscriber's page.
class SubscriberGridView : public QTableView {
    Q_OBJECT
public:
    explicit SubscriberGridView(SubscriberGrid& grid, QWidget* parent = nullptr);

signals:
    // The right button was pressed on the grid, at that place on the screen; the row
    // under it is the recordset's current row by then.
    void popupRequested(const QPoint& globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showHiddenColumns();
    void showConfiguredColumns();
    void showSelectionMode(bool multiSelect);
    void sortByHeaderSection(int column);

    SubscriberGrid& m_grid;
};

} // namespace talvo::rostavia
