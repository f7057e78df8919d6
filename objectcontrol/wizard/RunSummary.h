#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace talvo::objectcontrol {

class WizardRun;

// The string numbers a page sums a run up with.
struct SummaryWording {
    // The first words of the header: one object or several, moved or deleted.
    int oneMoved;
    int oneDeleted;
    int severalMoved;
    int severalDeleted;
    // Labels of the source decisions: owner, recipient, caller input, after message,
    // after greeting, subscriber exit, directory handler.
    std::array<int, 7> sourceLabels;
    // Labels of the destination decisions: caller input, class of service, schedule,
    // after message, after greeting, subscriber exit.
    std::array<int, 6> destinationLabels;
};

// What the progress page lists before the run and the finished page after it: a line
// naming the operation, then the decisions under a heading per server, a line each (a
// tab, the label and the decision's text). Owner and recipient are listed for a
// subscriber only.
class RunSummary {
public:
    RunSummary(const WizardRun& run, const SummaryWording& wording);

    // "Moving object <name> from <source> to <destination>", or for several objects
    // "Moving  3 objects from ..." (the count in the place of a sign); empty for a copy.
    QString header(int objectCount) const;
    // "Source System Changes" and its decisions; then, when asked for,
    // "Destination System Changes" and the destination's.
    QStringList changes(bool withDestination) const;

private:
    const WizardRun& m_run;
    const SummaryWording& m_wording;
};

} // namespace talvo::objectcontrol
