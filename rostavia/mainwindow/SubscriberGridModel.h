#pragma once

#include "platform/database/Recordset.h"
#include "rostavia/mainwindow/ModelReadGuard.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QVector>

#include <vector>

namespace talvo::rostavia {

// The subscriber grid's rows: an open recordset as a table in the recordset's current
// order, one column per field, keyed by the field's name. Header texts, hidden columns
// and the texts shown in place of a column's stored values are the grid's to set.
class SubscriberGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SubscriberGridModel(QObject* parent = nullptr);

    // Shows the recordset's rows in its current order; a closed recordset shows none.
    // Called after every open and every sort; header texts, hidden columns and value
    // texts start again from the field names.
    void bind(const db::Recordset& rs);

    // The field name of the column. This and the other members that take a column raise
    // a Failure for a column the grid does not have.
    QString columnKey(int column) const;
    // The column of the field (compared without regard to case); -1 when there is none.
    int columnIndex(const QString& key) const;

    void setHeaderText(int column, const QString& text);
    void setColumnHidden(int column, bool hidden);
    bool isColumnHidden(int column) const;
    // The texts shown in place of the column's stored numbers; numbers without a text
    // show as stored.
    void setValueTexts(int column, const QHash<qint32, QString>& texts);

    // The row's record, to make it the recordset's current row.
    db::Bookmark bookmarkOfRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Hidden flags changed: the view shows or hides its columns again.
    void columnsHiddenChanged();

private:
    // Raise a Failure for a column or row the grid does not have.
    void requireColumn(int column) const;
    void moveReaderTo(int row) const;
    QVariant cellText(const QModelIndex& index) const;

    // A reader of its own, so that painting never moves the bound recordset's current row.
    mutable db::Recordset m_rows;
    mutable int m_rowOfReader = 0;
    std::vector<db::Field> m_fields;
    int m_rowCount = 0;
    QStringList m_keys;
    QStringList m_headers;
    QVector<bool> m_hidden;
    QHash<int, QHash<qint32, QString>> m_valueTexts;
    ModelReadGuard m_viewReads{QStringLiteral("SubscriberGridModel")};
};

} // namespace talvo::rostavia
