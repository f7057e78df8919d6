#pragma once

#include <QList>
#include <QString>

namespace talvo::rostavia {

// Points the registry at the controls beside the program at every start: both controls
// are unregistered, then both registered again, by the registration tool beside the
// program. Each run ends (or is stopped at its bound) before the next starts, so that
// no registration is undone by an unregistration still running.
class ControlReregistration {
public:
    static constexpr int runBoundMilliseconds = 10000;
    // The number of the failure raised when the tool cannot be started (file not found).
    static constexpr int toolNotStarted = 53;

    struct Run {
        QString switches;
        QString controlFile;
    };

    explicit ControlReregistration(QString programFolder);

    // The four runs, in the order they are made.
    QList<Run> runs() const;

    // Makes one run. A control file that is missing is logged and not run; a run that
    // fails or outlasts its bound is logged. A tool that cannot be started raises a Failure.
    void perform(const Run& run) const;

private:
    QString m_programFolder;
};

} // namespace talvo::rostavia
