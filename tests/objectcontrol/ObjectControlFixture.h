#pragma once

#include "common/log/classLog.h"
#include "common/module/Module.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "platform/MessageBoxService.h"
#include "server/demo/DemoNetwork.h"
#include "server/demo/SeedNetwork.h"
#include "server/embedded/EmbeddedDriver.h"
#include "server/procedures/ServerControls.h"
#include "tests/support/TestFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace talvo::objectcontrol::test {

// The demo network (TALVO1 and TALVO2 in East, TALVO3 in West, TALVO9 unreachable) in
// the test's folder, which is also the control's own folder; the log goes to a file of
// the test's own and message boxes are recorded.
class ObjectControlFixture : public ::testing::Test {
public:
    // The Talvo release the server says it runs, as its registry holds it.
    static void setVersion(const QString& server, int versionNumber)
    {
        db::Connection connection;
        ASSERT_TRUE(openTalvoDB(connection, server));
        connection.execute(QStringLiteral("UPDATE _StandInRegistry SET Data = ? WHERE ValueName = 'Version Number'"),
                           {versionNumber});
    }

protected:
    static inline const QString talvo1 = QStringLiteral("TALVO1");
    static inline const QString talvo2 = QStringLiteral("TALVO2");
    static inline const QString talvo9 = QStringLiteral("TALVO9");

    ObjectControlFixture() : m_previousFolder(Module::folder())
    {
        // The log stays with this test, whatever folder it was made for.
        oLog().closeLog();
        oLog().setStrLogFile(m_logFile);
        Module::setFolder(folder.path());
        server::registerEmbeddedDriver();
        server::demo::layOutNetwork(server::demo::seedNetwork(), folder.filePath(QStringLiteral("network")),
                                    server::demo::WhenPresent::Refuse);
        platform::MessageBoxService::script({});
    }

    ~ObjectControlFixture() override
    {
        for (const QString& server : {talvo1, talvo2, talvo9})
            server::ServerControls::forServer(server).reset();
        platform::MessageBoxService::stopScripting();
        oLog().closeLog();
        Module::setFolder(m_previousFolder);
    }

    // What the test logged so far.
    QString newLogText() const
    {
        QFile file(m_logFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    talvo::test::TestFolder folder;

private:
    QString m_previousFolder;
    const QString m_logFile = folder.filePath(QStringLiteral("test.log"));
};

} // namespace talvo::objectcontrol::test
