#pragma once

#include <QString>

namespace talvo::rostavia {

// Where start-up takes its command line and the name of its single-instance channel from.
struct StartupOptions {
    QString commandLine;
    QString instanceName;

    // The command line the process was started with, the channel named after the program.
    static StartupOptions ofThisProcess();
};

// Takes the program from process start to the shown main window: language, single
// instance, switches, priority, splash, version gate, tables, control registration,
// the last used server's database and its capabilities. Returns once the main window
// is shown; ends the process where start-up cannot go on.
void Main();
void Main(const StartupOptions& options);

// The orderly way out: closes the help window, the database and the splash, and ends
// the process at once without asking any other window.
[[noreturn]] void exitApplication();

} // namespace talvo::rostavia
