#pragma once

namespace talvo::rostavia {

// Builds the program's tables in the current language (column definitions, subscriber
// and location types), reads the workstation facts and the last used server, prepares
// the reports folder, and forgets the views support of the connected server.
void initGlobalVariables();

} // namespace talvo::rostavia
