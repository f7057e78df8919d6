// Entry of every test program: a GUI application on the offscreen platform, a fresh
// folder per test process for the module's files (logs, language files, help), and the
// windows' delay timers held, so that a test fires them when it means to.
#include "common/module/Module.h"
#include "platform/DelayTimer.h"
#include "tests/support/TestFolder.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    talvo::test::TestFolder processFolder;
    talvo::Module::setFolder(processFolder.path());
    talvo::platform::DelayTimer::hold(true);
    return RUN_ALL_TESTS();
}
