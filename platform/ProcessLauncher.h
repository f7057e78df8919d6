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

    // Starts the program, its standard channels on nothing, and waits at most
    // boundMilliseconds for it to end (waitForProcess). A program still running then is
    // killed, or left running: nothing of it is kept for the caller, and its end is
    // collected whenever it comes, so that it leaves no finished process behind.
    static Outcome runAndWait(const QString& program, const QStringList& arguments, int boundMilliseconds,
                              AtBound atBound);

    // Waits at most boundMilliseconds, through the installed clock, for the process with
    // that id to end. False at once when there is no such process to wait for (an id of 0
    // among them); true when it ended or the time ran out.
    static bool waitForProcess(qint64 processId, int boundMilliseconds);

    // Opens a handle on the process that becomes readable when it ends (pidfd_open): the
    // handle, or -1 with errno set. Where the system refuses one (ENOSYS on an older
    // kernel, EPERM under a container's system-call filter) the wait asks about the
    // process by its id instead.
    using ProcessHandleOpener = int (*)(qint64 processId);
    // Installs an opener in place of the system's, so that tests can refuse handles;
    // nullptr puts the system's back.
    static void installProcessHandleOpener(ProcessHandleOpener opener);
};

} // namespace talvo::platform
