#pragma once

#include "platform/Failure.h"
#include "common/log/classLog.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace talvo {

// The three forms of the standard error handler.
enum class ErrorForm {
    BoundedWithStep, // ten failures per call, error lines end with " Line: " + step
    Bounded,         // ten failures per call
    Unbounded,       // no limit
};

enum class Tracing { Traced, Untraced };

// One call of a routine under the standard error handler. Steps that fail are logged
// at level 2 under the routine's tag and the routine goes on with its next step; the
// eleventh failure of a bounded call logs the forced exit and leaves the body of run().
//
//     QString result;
//     Routine routine(QStringLiteral("[mdlHTMLHelp]getHelpFileName"), ErrorForm::BoundedWithStep);
//     routine.run([&] {
//         routine.step([&] { result = ...; });
//         routine.step([&] { ... });
//     });
//     return result;
class Routine {
public:
    Routine(QString tag, ErrorForm form, Tracing tracing = Tracing::Traced, RoutineLog& log = oLog());
    ~Routine();
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    // Runs the routine's body; leaving through the error bound ends it early.
    void run(const std::function<void()>& body);

    // Runs one step. Returns true when it succeeded; a failure is handled as the
    // standard handler does and false comes back (in debug mode the step is tried
    // again). Only valid inside run().
    bool step(const std::function<void()>& action, int stepNumber = 0);

    // A routine that treats some failures itself: the handler returns true when it
    // dealt with the failure, which then takes no standard error line.
    using SpecialHandler = std::function<bool(const Failure&)>;
    void setSpecialHandler(SpecialHandler handler) { m_specialHandler = std::move(handler); }

    // For a routine that leaves at once on a failure it deals with itself: its trace
    // entry stays open, as after the bound.
    void omitExitLine() { m_exitLineOmitted = true; }

    const QString& tag() const { return m_tag; }
    RoutineLog& log() const { return m_log; }
    int errorCount() const { return m_errorCount; }
    bool leftThroughBound() const { return m_leftThroughBound; }

private:
    // Returns true when the step is to be tried again.
    bool handleFailure(const Failure& failure, int stepNumber);

    QString m_tag;
    ErrorForm m_form;
    Tracing m_tracing;
    RoutineLog& m_log;
    int m_errorCount = 0;
    bool m_leftThroughBound = false;
    bool m_exitLineOmitted = false;
    SpecialHandler m_specialHandler;
};

// Gathers, while it lives, the descriptions of the failures that the routines of its
// thread handle, in order: so that a caller whose step came back failed can tell the
// administrator why, not only the log. Recorders nest; each gathers all within its life.
class FailureRecorder {
public:
    FailureRecorder();
    ~FailureRecorder();
    FailureRecorder(const FailureRecorder&) = delete;
    FailureRecorder& operator=(const FailureRecorder&) = delete;

    const QStringList& failures() const { return m_failures; }

private:
    friend class Routine;
    QStringList m_failures;
};

// Raises a failure to the caller's handler.
[[noreturn]] void raiseFailure(int number, const QString& description, const QString& source = {});

} // namespace talvo
