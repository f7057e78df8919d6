#pragma once

#include "common/util/Dictionary.h"

#include <QString>
#include <QStringList>

namespace talvo::objectcontrol {

// Opens an address or a file with the desktop's handler for it, as the control's
// links to the web administration do; whether it opened is not reported.
void LaunchInternetExplorer(const QString& target);

// The dictionary's keys in ascending order of their character codes (upper case before
// lower case); empty for an empty dictionary.
QStringList getSortedKeys(const Dictionary& dictionary);

// Adds the text under the key, or appends the separator and the text to the entry that
// is there: a list that grows with each call.
void appendDictItem(Dictionary& dictionary, const QString& key, const QString& value, const QString& separator);

} // namespace talvo::objectcontrol
