#pragma once

#include "common/util/Dictionary.h"
#include "rostavia/mainwindow/StatusLine.h"
#include "rostavia/mainwindow/SubscriberGridModel.h"
#include "rostavia/startup/classRSV.h"

#include <QItemSelectionModel>
#include <QObject>
#include <QString>

namespace talvo {
class Routine;
}

namespace talvo::rostavia {

// What the subscriber grid does, without its widget: it lists a tree node's subscribers
// from the program's subscriber recordset, sets the columns' captions, hidden flags and
// type texts, sorts the recordset by a column, keeps the recordset's current row on the
// row the administrator pressed, and opens a subscriber's web administration page.
class SubscriberGrid : public QObject {
    Q_OBJECT
public:
    explicit SubscriberGrid(StatusLine& status, QObject* parent = nullptr);

    SubscriberGridModel& model() { return m_model; }
    // The grid's selected rows.
    QItemSelectionModel& selection() { return m_selection; }

    // Reopens the program's subscriber recordset with the node's statement and shows it:
    // hidden columns for the result, captions, and the count (or that the list is empty,
    // or that it could not be read) in the status line.
    void populateSubscribersGrid(classRSV& node);
    // Captions in the current language, hidden flags and subscriber-type texts.
    void configureSubscribersColumns(const Dictionary& dictColumnsHidden);

    // Several rows can be selected at once, or one at a time.
    void setMultiSelect(bool multiSelect);
    bool multiSelect() const { return m_multiSelect; }
    int selectedRowCount() const;
    // The selected rows, top to bottom.
    QList<int> selectedRows() const;

    // Stops painting while the list is rebuilt, or resumes it.
    void setRedraw(bool redraw) { emit redrawChanged(redraw); }

    // Sorts the recordset by the column, in place of any earlier sort.
    void sortBy(int column, Qt::SortOrder order);
    // -1 while unsorted.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // A mouse button pressed on a row (0 for the first record): that record becomes the
    // recordset's current row. -1 (the header) leaves the current row as it was.
    void pressRow(int row);
    // The right button pressed on a row: besides, the row becomes the grid's current row
    // and, unless it is one of the selected rows, the only selected one, so that the
    // popup's commands act on what the grid shows selected.
    void pressRowForPopup(int row);
    // The popup is asked for from the keyboard: it acts on the selected rows. The current
    // row if it is selected, else the first selected row, becomes the recordset's current
    // row. With no row selected, the grid's current row becomes the selected one as well.
    // That row, or -1 when there is none.
    int rowForKeyboardPopup();
    // The current subscriber's page of its server's web administration; empty without a
    // current subscriber or when its home server is no valid host name.
    QString subscriberPageAddress() const;
    // The double-click: opens that page in the browser; nothing without a current subscriber.
    void openSubscriberPage();

signals:
    // The columns were set up again: the view sizes them to their contents.
    void columnsConfigured();
    void multiSelectChanged(bool multiSelect);
    // The grid is to stop or resume painting while it is rebuilt.
    void redrawChanged(bool redraw);

private:
    // Captions, hidden flags and type texts of the bound columns, each column a step of
    // the routine.
    void setUpColumns(Routine& routine);
    void setUpColumn(int column);
    void showSubscriberTypeTexts();
    static QString countText(const db::Recordset& rs);

    StatusLine& m_status;
    SubscriberGridModel m_model;
    QItemSelectionModel m_selection;
    bool m_multiSelect = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // The columns hidden for the shown result, kept for the set-up after a sort.
    Dictionary m_columnsHidden;
};

} // namespace talvo::rostavia
