#pragma once

#include <QString>

namespace talvo::objectcontrol {

class WizardRun;

// Logs why a wizard could not start and tells the administrator.
void tellStartFailure(const QString& text, const QString& routineTag);

// Opens the source server's database for the run; when it cannot be opened the
// administrator is told, ending with the text numbered nothingDoneText.
bool openSourceServer(WizardRun& run, const QString& server, int nothingDoneText, const QString& routineTag);

} // namespace talvo::objectcontrol
