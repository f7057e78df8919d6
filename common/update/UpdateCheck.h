#pragma once

#include "common/module/Module.h"

#include <QString>

namespace talvo {

// Access types of getUrlText.
inline constexpr qint32 INTERNET_OPEN_TYPE_PRECONFIG = 0; // the system's proxy settings
inline constexpr qint32 INTERNET_OPEN_TYPE_DIRECT = 1;

// The tools web site, scheme and host (a port may follow the host): the registry value
// "ToolsSiteAddress" of the main program's key, or the maker's site.
QString toolsSiteAddress();
// The main program's home page on the tools web site.
QString rostaviaHomePage();

// Start-up hook: starts "test.bat" beside the program, when there is one, with the own
// version, the home page and strExtra (when it has two or more characters) as its
// arguments, and does not wait. Nothing is shown or logged when that fails.
void checkForUpdatedVersion_Background(const QString& strHomePage, const QString& strExtra,
                                       const QString& strOwnVersion = Module::versionText());

// Compares the latest version on the downloads list with the own version and tells the
// administrator in one message box, offering to open the home page when a newer one
// is there.
void checkForUpdatedVersion_Foreground(const QString& strHomePage, const QString& strExtra,
                                       const QString& strOwnVersion = Module::versionText());

// The padded latest version of the program from the downloads list of the home page's
// site (its scheme and host); empty when the address names no site, or the list cannot
// be fetched or holds no readable version for the program.
QString getLatestVersion(const QString& strHomePage, const QString& strExtra);

// The whole document at the address as text; empty on any failure.
QString getUrlText(const QString& strUrl, qint32 nAccessType);

// Every "."-separated part of the version with at least four digits, so that versions
// compare as texts; empty for a text of fewer than 4 characters.
QString PadVersionString(const QString& strVersion);

} // namespace talvo
