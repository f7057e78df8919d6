#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace talvo::platform {

// Opens documents and addresses in the desktop's handlers, or a given program with an
// argument list (never through a shell). A test installs a recorder instead.
class TALVO_PLATFORM_EXPORT DesktopOpener {
public:
    struct Request {
        QString program;     // empty: open target with the desktop's handler
        QStringList arguments;
        QString target;      // the address or file to open when no program is named
    };
    using Handler = std::function<bool(const Request&)>;

    // Opens an address or a file (a plain path is taken as a local file) with the
    // desktop's handler; a web page or HTML file the handler refuses goes to the browser
    // the desktop names (BROWSER, x-www-browser, sensible-browser). False when nothing on
    // this computer takes it.
    static bool openTarget(const QString& target);
    // Starts the program with the arguments, detached; true when it started.
    static bool startProgram(const QString& program, const QStringList& arguments);

    // Replaces the desktop for tests; an empty handler puts the desktop back.
    static void setHandler(Handler handler);
};

} // namespace talvo::platform
