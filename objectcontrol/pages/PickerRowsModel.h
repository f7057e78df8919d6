#pragma once

#include <QAbstractTableModel>

namespace talvo::objectcontrol {

class ObjectPicker;

// The rows of the picker's last search, with the headers of its layout. It reads the
// picker on every question the view asks, so it must end before the picker does.
class PickerRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PickerRowsModel(const ObjectPicker& picker) : m_picker(picker) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The search or the layout changed.
    void refresh();
    // The language changed.
    void refreshHeaders();

private:
    const ObjectPicker& m_picker;
};

} // namespace talvo::objectcontrol
