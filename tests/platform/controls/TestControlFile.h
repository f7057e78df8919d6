#pragma once

#include "tests/support/TestFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

namespace talvo::platform::test {

inline const QString testProgId = QStringLiteral("TalvoTest.Greeter");

// A copy of the test control in the test's folder, so that a test may remove or replace
// its own copy; returns the copy's canonical path, the form the registry holds.
inline QString copyOfTestControl(const talvo::test::TestFolder& folder, const QString& baseName)
{
    const QString path = folder.filePath(baseName + QStringLiteral(".so"));
    if (!QFile::copy(QStringLiteral(TEST_CONTROL_FILE), path))
        return {};
    return QFileInfo(path).canonicalFilePath();
}

} // namespace talvo::platform::test
