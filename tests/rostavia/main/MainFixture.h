#pragma once

#include "platform/MessageBoxService.h"
#include "platform/Registry.h"
#include "rostavia/database/ProcessEnd.h"
#include "rostavia/database/ServerPicker.h"
#include "rostavia/startup/MainWindowHost.h"
#include "rostavia/startup/ProgramState.h"
#include "rostavia/startup/mdlMain.h"
#include "tests/rostavia/database/TalvoServerFixture.h"
#include "tests/support/FakeClock.h"

#include <QStringList>
#include <QUuid>

#include <optional>

namespace talvo::rostavia::test {

// Thrown by the test's process ending, so that the test sees the end.
struct ProgramEnded {};

// Records what start-up asks of the main window.
class RecordingHost final : public MainWindowHost {
public:
    explicit RecordingHost(QStringList& calls) : m_calls(calls) {}
    void showStartupSplash() override { m_calls.append(QStringLiteral("splash")); }
    void loadAndShow() override { m_calls.append(QStringLiteral("show")); }
    void bringToFront() override { m_calls.append(QStringLiteral("front")); }

private:
    QStringList& m_calls;
};

// Start-up against the embedded server TALVO1 as the last used server, with scripted
// message boxes, a recording main window and an ending that the test sees.
class MainFixture : public TalvoServerFixture {
protected:
    MainFixture()
    {
        platform::MessageBoxService::script({});
        ProcessEnd::setEnding([] { throw ProgramEnded{}; });
        folder.write(QStringLiteral("ColumnDefiniations.cfg"), "[Subscriber]\nAlias,0,False,\n");
        setLastServer(serverName);
        ProgramState& state = programState();
        state.fOnBoxServer = false;
        state.fAgencySupport = false;
        state.nViewMode = ViewMode::Normal;
        options.instanceName = QStringLiteral("startup_tests-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    ~MainFixture() override
    {
        setMainWindowHost(nullptr);
        setServerPicker({});
        ProcessEnd::setEnding({});
        platform::MessageBoxService::stopScripting();
    }

    void installHost() { setMainWindowHost(std::make_unique<RecordingHost>(hostCalls)); }

    static void setLastServer(const QString& server)
    {
        const QString key = QStringLiteral("Software\\Ardentel\\Rostavia");
        platform::Registry::createKey(platform::Hive::LocalMachine, key);
        platform::Registry::writeValue(platform::Hive::LocalMachine, key, QStringLiteral("TalvoServer"),
                                       platform::RegistryValue::text(server));
    }

    static void setInstalledVersion(quint32 versionNumber, quint32 buildNumber)
    {
        const QString key = QStringLiteral("Software\\Ardentel");
        platform::Registry::createKey(platform::Hive::LocalMachine, key);
        platform::Registry::writeValue(platform::Hive::LocalMachine, key, QStringLiteral("Version Number"),
                                       platform::RegistryValue::dword(versionNumber));
        platform::Registry::writeValue(platform::Hive::LocalMachine, key, QStringLiteral("Build Number"),
                                       platform::RegistryValue::dword(buildNumber));
    }

    // The picker answers from the list, one answer per time it is asked; Cancel after.
    void pickerAnswers(QStringList answers)
    {
        setServerPicker([this, answers]() -> std::optional<QString> {
            const qsizetype call = pickerCalls++;
            if (call < answers.size())
                return answers.at(call);
            return std::nullopt;
        });
    }

    void recordPrimaryServerSchema(int major, int minor)
    {
        run(QStringLiteral("INSERT INTO Servers (Alias, SchemaMajorVersion, SchemaMinorVersion) VALUES (?, ?, ?)"),
            {serverName, major, minor});
        run(QStringLiteral("INSERT INTO TalvoSetupParameters (Name, Value) VALUES ('@PrimaryServer', ?)"),
            {serverName});
    }

    // Start-up and shut-down wait through the clock (closing the help window); tests
    // that need real time let it go.
    std::optional<talvo::test::FakeClock> clock{std::in_place};
    StartupOptions options;
    QStringList hostCalls;
    qsizetype pickerCalls = 0;
};

} // namespace talvo::rostavia::test
