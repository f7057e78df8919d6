#pragma once

#include <QString>

namespace talvo::rostavia {

// Opens a web page in the desktop's handler, or a report in the registered browser
// (useBrowser). When nothing on this computer can open it, the administrator is told and
// a failure is raised for the calling routine to log.
void openInBrowser(const QString& target, bool useBrowser);

} // namespace talvo::rostavia
