#pragma once

#include <QString>
#include <QtGlobal>

namespace talvo::rostavia {

// What the agency dialog's OK is to do with an extension range.
enum class RangeAction : qint32 {
    Unchanged = 0, // a stored range as it was read
    Add = 1,       // a range to store; it has no id yet
    ChangeEnd = 2, // a stored range whose last extension changes
    Remove = 3,    // a range to delete; nothing is written for one that was never stored
};

// One extension range of the agency dialog with what is pending for it. The extensions
// are kept as the digits were typed or read.
struct classAgency {
    // AgencyExtensionRangeObjectId of the stored row; empty for a range not stored yet.
    QString ObjectId;
    RangeAction Action = RangeAction::Unchanged;
    QString MinExtension;
    QString MaxExtension;
};

} // namespace talvo::rostavia
