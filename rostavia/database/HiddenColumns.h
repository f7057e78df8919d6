#pragma once

#include "platform/database/Recordset.h"
#include "rostavia/startup/classRSV.h"

namespace talvo::rostavia {

// Refills the node's dictColumnsHidden for its open result: a defined column with a
// display criterion is hidden when no row meets the criterion, or when the result has
// no such field. The recordset is left where the last search stopped.
void checkHiddenColumnsForSubscribers(classRSV& node, db::Recordset& rs);

} // namespace talvo::rostavia
