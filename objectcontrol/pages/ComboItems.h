#pragma once

#include <QStringList>

class QComboBox;

namespace talvo::objectcontrol {

// Gives the drop-down list these entries, without signals, leaving it alone when it
// holds them already.
void showComboItems(QComboBox& combo, const QStringList& items);

} // namespace talvo::objectcontrol
