#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace talvo::platform {

// What a control file says of itself in its plugin metadata, read without running any
// of the file's code.
class TALVO_PLATFORM_EXPORT ControlFile {
public:
    // The ProgIDs that the file serves; none when the file is no control file: not a Qt
    // plugin, a plugin of another interface, or one without usable ProgIDs.
    static std::optional<QStringList> progIds(const QString& filePath);
};

} // namespace talvo::platform
