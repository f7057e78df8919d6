#pragma once

#include <memory>

namespace talvo::rostavia {

// What start-up needs of the main window. The main window installs its host before
// start-up runs; start-up, the single-instance channel and nothing else call it.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // Shows the start-up splash modeless; the main window's load takes it down.
    virtual void showStartupSplash() = 0;
    // Loads the main window for the connected server and shows it modeless.
    virtual void loadAndShow() = 0;
    // A later start of the program asks the shown window to come to the front.
    virtual void bringToFront() = 0;
};

// Nullptr removes the installed host.
void setMainWindowHost(std::unique_ptr<MainWindowHost> host);
// The installed host; nullptr until one is installed.
MainWindowHost* mainWindowHost();

} // namespace talvo::rostavia
