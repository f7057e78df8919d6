#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <QStringList>

namespace talvo::platform {

// Starts programs with an argument list; no shell ever sees the arguments.
class TALVO_PLATFORM_EXPORT ProcessLauncher {
public:
    // What becomes of a program that is still running when the wait ends.
    enum class AtBound { LeaveRunning, Kill };

    struct Outcome {
        bool started = false;
        bool finished = false;
        bool timedOut = false;
        int exitCode = -1; // when it finished normally; -1 after a crash
        qint64 processId = 0; // 0 when it did not start
    };

    // Starts the program and does not wait for it; true when it started.
    static bool startDetached(const QString& program, const QStringList& arguments);

    // Starts the program and waits at most boundMilliseconds for it to end. The wait
    // goes through the installed clock.
    static Outcome runAndWait(const QString& program, const QStringList& arguments, int boundMilliseconds,
                              AtBound atBound);
};

} // namespace talvo::platform
