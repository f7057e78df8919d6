/*
 * Shows an open recordset as a flat Qt table. It reads every cell through a private clone and
 * moves that clone by relative steps from the row it last read. bind rebuilds all state from the
 * recordset's fields: keys, header texts and hidden flags start again from the field names, and
 * value texts are dropped. A cell read passes from data through the read guard to cellText and
 * moveReaderTo. It then shows a mapped text in place of a stored number when its column has one.
 * Column members raise a Failure for a column out of range, and row reads do the same for a row
 * out of range.
 */
#include "rostavia/mainwindow/SubscriberGridModel.h"

#include "common/error/ErrorHandler.h"

namespace talvo::rostavia {

SubscriberGridModel::SubscriberGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void SubscriberGridModel::bind(const db::Recordset& rs)
{
    // Cloned before the reset begins, so that a recordset that cannot be read leaves the
    // model as it was.
    const bool open = rs.state() == db::ObjectState::Open;
    db::Recordset rows = open ? rs.clone() : db::Recordset();

    beginResetModel();
    m_rows = rows;
    // rowCount returns this cached number, so the count changes only at the next bind.
    m_rowCount = open ? m_rows.recordCount() : 0;
    // The fresh clone is taken to stand on row 0, and moveReaderTo's relative steps are counted
    // from here.
    m_rowOfReader = 0;
    m_fields.clear();
    m_keys.clear();
    if (open) {
        const db::Fields fields = m_rows.fields();
        for (int column = 0; column < fields.count(); ++column) {
            // The Field objects come from the clone, so their value() gives whatever row
            // moveReaderTo last put the clone on.
            m_fields.push_back(fields.item(column));
            m_keys.append(m_fields.back().name());
        }
    }
    // Header texts start as the field names. setHeaderText changes only m_headers, so columnKey
    // and columnIndex still go by the field name.
    m_headers = m_keys;
    // Every column is visible again after a bind.
    m_hidden = QVector<bool>(m_keys.size(), false);
    m_valueTexts.clear();
    m_viewReads.rearm();
    endResetModel();
}

QString SubscriberGridModel::columnKey(int column) const
{
    requireColumn(column);
    return m_keys.at(column);
}

int SubscriberGridModel::columnIndex(const QString& key) const
{
    // A linear search that ignores case, so "name" finds a key "NAME". If two keys differ only in
    // case, the first column wins.
    for (int column = 0; column < m_keys.size(); ++column)
        if (m_keys.at(column).compare(key, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

void SubscriberGridModel::setHeaderText(int column, const QString& text)
{
    requireColumn(column);
    m_headers[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void SubscriberGridModel::setColumnHidden(int column, bool hidden)
{
    requireColumn(column);
    // No signal for a flag that is already set, so the view hides or shows its columns again only
    // on a real change.
    if (m_hidden.at(column) == hidden)
        return;
    m_hidden[column] = hidden;
    emit columnsHiddenChanged();
}

bool SubscriberGridModel::isColumnHidden(int column) const
{
    requireColumn(column);
    return m_hidden.at(column);
}

void SubscriberGridModel::setValueTexts(int column, const QHash<qint32, QString>& texts)
{
    requireColumn(column);
    // The map replaces any earlier map for the column. The whole column is then reported changed
    // so the view repaints it; with no rows there is no index to report.
    m_valueTexts.insert(column, texts);
    if (m_rowCount > 0)
        emit dataChanged(index(0, column), index(m_rowCount - 1, column), {Qt::DisplayRole});
}

db::Bookmark SubscriberGridModel::bookmarkOfRow(int row) const
{
    moveReaderTo(row);
    return m_rows.bookmark();
}

int SubscriberGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has only top-level rows: any valid parent has no children.
    return parent.isValid() ? 0 : m_rowCount;
}

int SubscriberGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_keys.size());
}

QVariant SubscriberGridModel::data(const QModelIndex& index, int role) const
{
    // Views ask for many roles per cell; only the text is read from the rows.
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return m_viewReads.read("data", [&] { return cellText(index); });
}

QVariant SubscriberGridModel::cellText(const QModelIndex& index) const
{
    moveReaderTo(index.row());
    // The field's value on the row the reader now stands on.
    const QVariant value = m_fields.at(static_cast<std::size_t>(index.column())).value();
    const auto texts = m_valueTexts.constFind(index.column());
    if (texts == m_valueTexts.cend())
        return value;
    bool isNumber = false;
    // A value that is not a number, or does not fit a qint32, keeps its stored form. With texts
    // {7: "Active"}, a stored 7 shows "Active" and a stored 8 shows 8.
    const qint32 number = value.toInt(&isNumber);
    const auto text = isNumber ? texts->constFind(number) : texts->cend();
    return text != texts->cend() ? QVariant(*text) : value;
}

QVariant SubscriberGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void SubscriberGridModel::requireColumn(int column) const
{
    if (column < 0 || column >= m_keys.size())
        raiseFailure(db::ErrorNumber::ItemNotFound, QStringLiteral("The grid has no column %1.").arg(column));
}

void SubscriberGridModel::moveReaderTo(int row) const
{
    if (row < 0 || row >= m_rowCount)
        raiseFailure(db::ErrorNumber::BadArgument, QStringLiteral("The grid has no row %1.").arg(row));
    // Views read row after row, so a step from the last row read is short.
    if (row == m_rowOfReader)
        return;
    // A relative move: from row 3 to row 10 moves +7, then back to row 2 moves -8.
    m_rows.move(row - m_rowOfReader);
    m_rowOfReader = row;
}

} // namespace talvo::rostavia
