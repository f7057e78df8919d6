#pragma once

#include "platform/PlatformExport.h"

#include <QString>

#include <optional>

namespace talvo::platform {

// The "Zidodo Files" share of each Talvo server as a local folder: the value "Share" of
// the server's key Software\Ardentel\Talvo\Servers\<server> (local machine) names it.
// Product code reaches every file on a server's share through this class.
class TALVO_PLATFORM_EXPORT ServerShares {
public:
    static const QString shareName;

    // The local folder of the server's share (the name in any case); none for a server
    // without a registered share. The folder itself may be missing.
    static std::optional<QString> shareFolder(const QString& serverName);

    // The real local path of "\\<server>\Zidodo Files[\<rest>]", with "\" or "/" between
    // the parts and the server and share names in any case: links resolved, the path to
    // open or write. None for any other form, for a server without a share, and for a
    // <rest> that leaves the share (a ".." part, a drive, or a link, of the file or of a
    // folder on the way, that leads out of the share's real folder).
    static std::optional<QString> localPath(const QString& uncPath);
};

} // namespace talvo::platform
