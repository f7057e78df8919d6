/*
 * Refills a combo box from a list of texts only when its entries differ.
 */
#include "objectcontrol/pages/ComboItems.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace talvo::objectcontrol {

void showComboItems(QComboBox& combo, const QStringList& items)
{
    QStringList shown;
    for (int entry = 0; entry < combo.count(); ++entry)
        shown.append(combo.itemText(entry));
    if (shown == items)
        return;
    // Blocked, so clearing and refilling send the page no index change signals.
    const QSignalBlocker blocker(combo);
    combo.clear();
    combo.addItems(items);
}

} // namespace talvo::objectcontrol
