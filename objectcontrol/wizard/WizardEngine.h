#pragma once

#include <QString>

#include <optional>

namespace talvo::objectcontrol {

class WizardRun;

// Where an engine reports its progress: the progress page's status line and bar.
class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;
    // Shows the text; a maximum replaces the bar's; a step moves the bar by one, never
    // past its maximum.
    virtual void updateStatus(const QString& strStatus, bool fIncrementProgress,
                              std::optional<int> vMaxProgress = std::nullopt) = 0;
};

// How an engine's work on a run ended.
struct EngineResult {
    // False when a failure stopped the engine before its end; a cancel between two
    // objects is no failure.
    bool reachedEnd = true;
    // What stopped it, in words for the administrator.
    QString failure;

    static EngineResult stoppedBy(QString failure) { return {false, std::move(failure)}; }
};

// The move or delete engine, as the progress page runs it. The engine reads the run's
// objects and decisions, writes what it made of them (reports, processed count) into
// the run, and pumps the window messages between objects so that a Cancel can mark
// the run cancelled.
class WizardEngine {
public:
    virtual ~WizardEngine() = default;
    // The run's one object.
    virtual EngineResult processObject(WizardRun& run, ProgressReporter& progress) = 0;
    // Every object of a run over several, in order, stopping before the next object
    // once the run is cancelled.
    virtual EngineResult processObjects(WizardRun& run, ProgressReporter& progress) = 0;
};

} // namespace talvo::objectcontrol
