/*
 * Rebuilds a combo box or list widget from the wanted texts only when its current texts differ in
 * content or order. The rebuild runs under a QSignalBlocker, so clear and addItems reach no
 * connected slot.
 */
#include "common/util/ShownItems.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace talvo {

void showComboItems(QComboBox& combo, const QStringList& items)
{
    QStringList shown;
    for (int entry = 0; entry < combo.count(); ++entry)
        shown.append(combo.itemText(entry));
    if (shown == items)
        return;
    const QSignalBlocker blocker(combo);
    combo.clear();
    combo.addItems(items);
}

void showListItems(QListWidget& list, const QStringList& items)
{
    QStringList shown;
    for (int row = 0; row < list.count(); ++row)
        shown.append(list.item(row)->text());
    if (shown == items)
        return;
    const QSignalBlocker blocker(list);
    list.clear();
    list.addItems(items);
}

} // namespace talvo
