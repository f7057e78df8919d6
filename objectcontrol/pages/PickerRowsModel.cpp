/*
 * Presents the picker's result rows and its layout's column headers to a table view. It keeps no
 * copy and reads the picker on every call. refresh resets the whole model after a search or a
 * change of layout; refreshHeaders only announces new header texts.
 */
#include "objectcontrol/pages/PickerRowsModel.h"

#include "common/localize/Localize.h"
#include "objectcontrol/pages/ObjectPicker.h"

namespace talvo::objectcontrol {

int PickerRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_picker.rows().size());
}

int PickerRowsModel::columnCount(const QModelIndex& parent) const
{
    const SearchLayout* layout = m_picker.layout();
    return parent.isValid() || layout == nullptr ? 0 : static_cast<int>(layout->columns.size());
}

QVariant PickerRowsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // QList::value returns a null QVariant for a column past the row's end, which shows as empty
    // text.
    return m_picker.rows().at(index.row()).value(index.column()).toString();
}

QVariant PickerRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const SearchLayout* layout = m_picker.layout();
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || layout == nullptr
        || section >= layout->columns.size())
        return {};
    const int header = layout->columns.at(section).header;
    // Hidden columns, with header 0, show no text.
    return header != 0 ? myLoadString(header) : QString();
}

void PickerRowsModel::refresh()
{
    beginResetModel();
    // An empty reset is enough: the data lives in the picker, and the view asks for it anew.
    endResetModel();
}

void PickerRowsModel::refreshHeaders()
{
    // Sends nothing when there are no columns, which would otherwise give the range 0 to -1.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

} // namespace talvo::objectcontrol
