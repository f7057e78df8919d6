#pragma once

#include "common/log/classLog.h"

namespace talvo::importcontrol {

// Closes the log's current file, opens it in the program registered for log files and
// goes on in a new file, which gets its header with the next line. Nothing in the control
// calls it. Throws a Failure when the log has written no file yet.
void viewCurrentLogFile(classLog& log = oLog());

} // namespace talvo::importcontrol
