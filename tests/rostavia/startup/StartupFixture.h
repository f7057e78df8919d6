#pragma once

#include "common/log/classLog.h"
#include "common/module/Module.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace talvo::rostavia::test {

// Each test sees a program folder and a registry of its own, and the log lines it caused.
class StartupFixture : public ::testing::Test {
protected:
    StartupFixture() : m_previousFolder(Module::folder()), m_logStart(QFileInfo(oLog().strLogFile()).size())
    {
        Module::setFolder(folder.path());
    }
    ~StartupFixture() override { Module::setFolder(m_previousFolder); }

    QString newLogText() const
    {
        QFile file(oLog().strLogFile());
        if (!file.open(QIODevice::ReadOnly) || !file.seek(m_logStart))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    talvo::test::TestFolder folder;

private:
    QString m_previousFolder;
    qint64 m_logStart;
};

} // namespace talvo::rostavia::test
