#pragma once

#include "platform/PlatformExport.h"

#include <QString>

#include <functional>

namespace talvo::platform {

// Trouble that a platform layer works around on its own (a line of a registry file that
// cannot be read), told to the logs of the deliverables in the process. Every listener
// hears every notice; while none listens, notices go to standard error.
class TALVO_PLATFORM_EXPORT Notices {
public:
    using Listener = std::function<void(const QString& source, const QString& text)>;

    // Listens for as long as it lives.
    class TALVO_PLATFORM_EXPORT Subscription {
    public:
        explicit Subscription(Listener listener);
        ~Subscription();
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

    private:
        quint64 m_id;
    };

    // source: the tag of the layer, such as "[Registry]".
    static void post(const QString& source, const QString& text);
};

} // namespace talvo::platform
