#pragma once

#include <QStringList>

namespace talvo::objectcontrol {

class ProgressReporter;
class WizardRun;

// Copies a moved subscriber's settings onto the subscriber made for it on the
// destination, one kind of setting after another, each after its status line (one step
// of the progress bar). Every step runs, whatever an earlier one achieved, so that the
// log and the report tell all that failed. Answers the status texts of the steps that
// failed, each with what failed in it; empty when every setting the destination can
// take reached it.
QStringList copySubscriberData(WizardRun& run, ProgressReporter& progress);

} // namespace talvo::objectcontrol
