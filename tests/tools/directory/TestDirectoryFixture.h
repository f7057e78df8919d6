#pragma once

#include "tests/support/QtPrinters.h"
#include "tests/support/TestFolder.h"
#include "tools/testdirectory/TestDirectory.h"

#include <gtest/gtest.h>

#include <memory>

namespace talvo::test {

// A test's own directory: the test forest served in the test's folder, the suite
// pointed at it through the test's registry.
class TestDirectoryFixture : public ::testing::Test {
protected:
    static inline const QString root = QStringLiteral("DC=talvo,DC=test");
    static inline const QString oNeil = QStringLiteral("OU=O'Neil,OU=Sales,DC=talvo,DC=test");

    explicit TestDirectoryFixture(const QStringList& contents = {})
        : directory(std::make_unique<testdirectory::TestDirectory>(folder.filePath(QStringLiteral("directory")),
                                                                    contents))
    {
    }

    TestFolder folder;
    std::unique_ptr<testdirectory::TestDirectory> directory;
};

} // namespace talvo::test
