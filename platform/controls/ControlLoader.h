#pragma once

#include "platform/PlatformExport.h"

#include <QString>

class QObject;
class QWidget;

namespace talvo::platform {

// Creates controls by ProgID from the control files the registry names.
class TALVO_PLATFORM_EXPORT ControlLoader {
public:
    static constexpr int invalidClassString = static_cast<int>(0x800401F3u);
    static constexpr int classNotRegistered = static_cast<int>(0x80040154u);

    // A new instance of the control, owned by parent (by the caller when parent is
    // null). Throws a Failure numbered invalidClassString when the ProgID is not
    // registered, and classNotRegistered when its registered file is missing, is no
    // control file, cannot be loaded or does not serve the ProgID.
    static QObject* create(const QString& progId, QWidget* parent);
};

} // namespace talvo::platform
