#pragma once

#include "platform/ProcessLauncher.h"

#include <QString>
#include <QStringList>

namespace talvo::importcontrol {

// How long the control waits for a companion program it starts.
inline constexpr int launchWaitMilliseconds = 10000;

// Starts a program or opens a file, and logs the launch under "LaunchApplication".
//
// With fWait the program starts with its arguments (no shell, so blanks in paths and
// arguments are safe) and the call blocks, without handling window messages, until it
// ends or the wait bound has passed (ProcessLauncher::waitForProcess); a program still
// running then goes on, and nothing of it is kept. The process id is logged.
//
// Without fWait the text, a file or an address, goes to the desktop's opener, which opens
// it in the program registered for its type; the call waits only until the opener has
// handed the text on (DesktopOpener), not for the program. The opener takes no arguments.
// Whether it took the text is logged.
//
// A program that cannot be started, or a file that nothing opens, is logged as a failure
// and not waited for. The outcome says which.
platform::ProcessLauncher::Outcome LaunchApplication(const QString& program, const QStringList& arguments,
                                                     bool fWait);

} // namespace talvo::importcontrol
