// Entry of every test program: a GUI application on the offscreen platform, and a
// fresh folder per test process for the module's files (logs, language files, help).
#include "common/module/Module.h"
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
    return RUN_ALL_TESTS();
}
