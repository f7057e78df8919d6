#pragma once

#include "common/util/Dictionary.h"

#include <QString>

namespace talvo::tidemark {

// Tidemark's switches from the argument text of its command line (GetCommandLine): a
// "/" or "-" anywhere starts a switch name, which a blank or tab ends; the word after
// it is its value. Names are kept exactly as typed; a name given again keeps its first
// value. Double quotes mean nothing special. "/hidden /lists" gives the names "hidden"
// and "lists" with empty values.
Dictionary readSwitches(const QString& argumentText);

} // namespace talvo::tidemark
