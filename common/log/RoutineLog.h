#pragma once

#include <QString>

namespace talvo {

// What routine tracing and the standard error handler need of a deliverable's log.
class RoutineLog {
public:
    virtual ~RoutineLog() = default;

    virtual void log(const QString& strLineToLog, int nLevel, const QString& strProc) = 0;
    // True while the program runs under a debugger, where failing steps run again.
    virtual bool DebugMode() const = 0;
    virtual void enterProc(const QString& strProc) = 0;
    virtual void exitProc(const QString& strProc) = 0;
};

} // namespace talvo
