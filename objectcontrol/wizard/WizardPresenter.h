#pragma once

#include <functional>
#include <optional>

namespace talvo::objectcontrol {

class WizardRun;

// Shows a run's page list from its first state until the run has ended.
using WizardPresenter = std::function<void(WizardRun& run)>;

// Shows the pages as modal windows, one at a time, each later page in the place and
// size of the first; returns when the run has ended, with every window closed.
void showWizardModally(WizardRun& run);

// The presenter the start routines use: showWizardModally unless a test has put one
// of its own in place.
void presentWizard(WizardRun& run);
// Nullopt puts showWizardModally back.
void setWizardPresenter(std::optional<WizardPresenter> presenter);

} // namespace talvo::objectcontrol
