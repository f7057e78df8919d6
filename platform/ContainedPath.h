#pragma once

#include "platform/PlatformExport.h"

#include <QString>

#include <optional>

namespace talvo::platform {

// Files named from outside data (a server's rows, a directory, an administrator) stay
// inside the folder they belong to. What decides is the real path: the links of every
// folder on the way and of the file itself are resolved, and where they lead must lie
// inside the root folder's real path.
class TALVO_PLATFORM_EXPORT ContainedPath {
public:
    // The real, absolute path of relativePath ("/" between its parts) below root, to
    // open or write instead of the path's text. Parts that do not exist yet are kept as
    // they stand, so the path can name a file or folders still to be made. None for an
    // absolute relativePath, a ".." part, and a link, dangling ones included, that
    // leads out of the root.
    static std::optional<QString> resolve(const QString& root, const QString& relativePath);

    // The text as one part of a file name that no system reads as a path or a device:
    // "/", "\", the characters Windows refuses in names (: * ? " < > |), control
    // characters and leading dots become "_", and a long text is cut to at most 120 bytes
    // on disk, never inside a character.
    static QString safeNamePart(const QString& text);
};

} // namespace talvo::platform
