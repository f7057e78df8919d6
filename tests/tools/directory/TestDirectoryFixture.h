#pragma once

#include "tests/support/EachSignIn.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFolder.h"
#include "tools/testdirectory/TestDirectory.h"

#include <gtest/gtest.h>

#include <memory>

namespace talvo::test {

// A test's own directory: the test forest served in the test's folder, the suite
// pointed at it through the test's registry, signing in as asked.
class TestDirectoryFixture : public ::testing::Test {
protected:
    static inline const QString root = QStringLiteral("DC=talvo,DC=test");
    static inline const QString oNeil = QStringLiteral("OU=O'Neil,OU=Sales,DC=talvo,DC=test");

    explicit TestDirectoryFixture(SignIn signIn = SignIn::Simple, const QStringList& contents = {})
        : directory(std::make_unique<testdirectory::TestDirectory>(folder.filePath(QStringLiteral("directory")),
                                                                    contents, signIn))
    {
    }

    TestFolder folder;
    std::unique_ptr<testdirectory::TestDirectory> directory;
};

} // namespace talvo::test
