#pragma once

#include "platform/PlatformExport.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>

namespace talvo::platform {

// Fetches whole documents over HTTP(S). The call returns when the document is in,
// when the server fails, or at the time-out, so that a dead site cannot hang the window.
class TALVO_PLATFORM_EXPORT HttpClient {
public:
    enum class Proxy { System, Direct };

    struct Request {
        QUrl url;
        QString userAgent;
        Proxy proxy = Proxy::System;
        std::chrono::milliseconds timeout{30000};
    };

    struct Result {
        bool ok = false;
        QByteArray body;
        QString errorText;
    };

    // Runs a local event loop until the reply is finished; input to the windows is
    // held back meanwhile, as a blocking call would.
    static Result get(const Request& request);
};

} // namespace talvo::platform
