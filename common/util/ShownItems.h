#pragma once

#include <QStringList>

class QComboBox;
class QListWidget;

namespace talvo {

// Give the list these entries, without signals, leaving it alone when it holds them
// already: a refresh then keeps the selection, the edit text and the scroll position.
void showComboItems(QComboBox& combo, const QStringList& items);
void showListItems(QListWidget& list, const QStringList& items);

} // namespace talvo
