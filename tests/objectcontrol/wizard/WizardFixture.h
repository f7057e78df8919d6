#pragma once

#include "common/log/classLog.h"
#include "platform/MessageBoxService.h"
#include "tests/support/TestFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace talvo::objectcontrol::test {

// The log goes to a file of the test's own, and message boxes are recorded and
// answered from a script.
class WizardFixture : public ::testing::Test {
protected:
    WizardFixture()
    {
        oLog().closeLog();
        oLog().setStrLogFile(m_logFile);
        platform::MessageBoxService::script({});
    }

    ~WizardFixture() override
    {
        platform::MessageBoxService::stopScripting();
        oLog().closeLog();
    }

    QString logText() const
    {
        QFile file(m_logFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    talvo::test::TestFolder folder;

private:
    const QString m_logFile = folder.filePath(QStringLiteral("test.log"));
};

} // namespace talvo::objectcontrol::test
