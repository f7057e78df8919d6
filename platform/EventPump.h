#pragma once

#include "platform/PlatformExport.h"

#include <functional>

namespace talvo::platform {

// Lets long loops on the one thread keep the windows painted and a Cancel button
// clickable. Tests hook in to act "between items", as a user would.
class TALVO_PLATFORM_EXPORT EventPump {
public:
    using Hook = std::function<void()>;

    // Handles the pending window messages once, then runs the hook when one is set.
    static void pump();
    static void setHook(Hook hook);
};

} // namespace talvo::platform
