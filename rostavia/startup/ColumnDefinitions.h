#pragma once

#include "common/util/Dictionary.h"

namespace talvo::rostavia {

// The subscriber grid's column definitions from "ColumnDefiniations.cfg" beside the
// program: lower-case field name to classColumns, in the order of the file. Lines before
// "[Subscriber]" are skipped; the first line after it without exactly four comma-separated
// fields ends the list. A file that cannot be read gives an empty table.
Dictionary initializeSubscriberColumns();

} // namespace talvo::rostavia
