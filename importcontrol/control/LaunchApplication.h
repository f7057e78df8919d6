#pragma once

#include "platform/ProcessLauncher.h"

#include <QString>
#include <QStringList>

namespace talvo::importcontrol {

// How long the control waits for a companion program it starts.
inline constexpr int launchWaitMilliseconds = 10000;

// Starts the program with its arguments (no shell, so blanks in paths and arguments are
// safe) and blocks, without handling window messages, until it ends or the wait bound has
// passed; a program still running then goes on. Logs the launch and the process id; a
// program that cannot be started is logged and not waited for. The outcome says which.
platform::ProcessLauncher::Outcome LaunchApplication(const QString& program, const QStringList& arguments);

} // namespace talvo::importcontrol
