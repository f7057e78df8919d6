/*
 * Tests Main, the start-up sequence, against the fixture's embedded server, and also tests the
 * command-line parsing and exitApplication. Each case sets registry values, server rows, a picker
 * or switches, runs Main with the fixture's options, and then checks the program state, the
 * message boxes shown, the log and the calls made on the recording main window. A start-up that is
 * refused or fails shows up as a ProgramEnded thrown by the fixture's ending. A repeated switch is
 * run as a death test because it ends the process with exit code 1.
 */
#include "common/localize/Localize.h"
#include "common/util/Utilities.h"
#include "platform/SingleInstance.h"
#include "platform/database/Recordset.h"
#include "rostavia/database/mdlTalvo.h"
#include "rostavia/database/mdlTalvoDatabase.h"
#include "tests/rostavia/main/MainFixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>

#include <iostream>

namespace talvo::rostavia::test {
namespace {

using platform::MessageBoxRequest;
using platform::MessageBoxService;

using StartUp = MainFixture;

TEST_F(StartUp, SwitchesDecideTheAgencyProbeAndView)
{
    struct Case {
        const char* commandLine;
        int schemaMinor;
        bool agencySupport;
        ViewMode viewMode;
    };
    // The switch is matched in either letter case and with either prefix. Agency support needs it
    // together with schema 3.12 on the primary server. The words after /ignore are taken without
    // complaint and turn nothing on.
    const Case cases[] = {
        {"", 12, false, ViewMode::Normal},              // no probe without the switch
        {"/agency", 12, true, ViewMode::Agency},
        {"-AGENCY", 12, true, ViewMode::Agency},
        {"/agency", 11, false, ViewMode::Normal},       // asked for, not supported
        {"/ignore some words", 12, false, ViewMode::Normal},
    };
    installHost();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // Both tables are emptied first, so each case's schema row is the only primary server that
        // start-up can read.
        run(QStringLiteral("DELETE FROM Servers"));
        run(QStringLiteral("DELETE FROM TalvoSetupParameters WHERE Name = '@PrimaryServer'"));
        recordPrimaryServerSchema(3, c.schemaMinor);
        ProgramState& state = programState();
        // Closing the connection and resetting the view mode makes each Main open and probe the
        // server again, instead of keeping the previous case's result.
        closeTalvoDB();
        state.nViewMode = ViewMode::Normal;
        hostCalls.clear();
        options.commandLine = QString::fromLatin1(c.commandLine);

        Main(options);

        EXPECT_EQ(state.fAgencySupport, c.agencySupport);
        EXPECT_EQ(state.nViewMode, c.viewMode);
        // A successful start asks for the splash and then loads and shows the main window, and
        // nothing else.
        EXPECT_EQ(hostCalls, (QStringList{QStringLiteral("splash"), QStringLiteral("show")}));
    }
}

TEST_F(StartUp, RepeatedSwitchEndsTheProgram)
{
    // In the threadsafe style the child process runs the test binary again up to the death
    // statement, instead of forking the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    options.commandLine = QStringLiteral("/agency /agency");
    installHost();

    // The same switch twice ends the process with exit code 1. The empty pattern makes no demand
    // on what it prints.
    EXPECT_EXIT(Main(options), ::testing::ExitedWithCode(1), "");
}

// Qt takes its own options out of the application's arguments before start-up reads them,
// so a test program started again with such options shows what start-up would check.
TEST(StartupCommandLine, IsTheLineAsTypedWithTheOptionsQtTookOut)
{
    // This mark is set only in the child's environment, so the same test run again in the child
    // prints what it sees and stops here.
    const char* childMark = "TALVO_PRINT_STARTUP_COMMAND_LINE";
    if (qEnvironmentVariableIsSet(childMark)) {
        std::cout << "Qt left: " << QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')).toStdString()
                  << "\nchecked: " << StartupOptions::ofThisProcess().commandLine.toStdString() << "\n";
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(childMark), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // The filter keeps the child to this test. -reverse is a Qt option, so Qt removes it from
    // arguments(), while the start-up line keeps everything as typed.
    const QString filter = QStringLiteral("--gtest_filter=StartupCommandLine.*");
    child.start(QCoreApplication::applicationFilePath(),
                {filter, QStringLiteral("/ignore"), QStringLiteral("-reverse"), QStringLiteral("-reverse")});
    // -1 waits for the child with no time limit.
    ASSERT_TRUE(child.waitForFinished(-1));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());

    // The test framework takes its own option out as well.
    EXPECT_TRUE(output.contains(QStringLiteral("Qt left: /ignore\n"))) << output.toStdString();
    const QString typed = filter + QStringLiteral(" /ignore -reverse -reverse");
    ASSERT_TRUE(output.contains(QStringLiteral("checked: ") + typed + QLatin1Char('\n'))) << output.toStdString();
    // The typed line holds -reverse twice, so parsing finds that switch repeated even though Qt
    // had hidden both from arguments().
    EXPECT_EQ(parseCommandLine(typed).repeatedSwitch, QStringLiteral("reverse"));
}

TEST_F(StartUp, VersionGateOnTheInstalledServer)
{
    struct Case {
        quint32 versionNumber;
        quint32 buildNumber;
        const char* commandLine;
        bool refused;
        bool onBoxServer;
    };
    // The cases mark the gate: 3.1(2.0) and above pass and set fOnBoxServer, anything lower is
    // refused with one critical box, zero means no server and passes, and /ignore lets 3.0(9.0)
    // through.
    const Case cases[] = {
        {0x00000000, 0x00000000, "", false, false},    // no server on this computer
        {0x00030001, 0x00020000, "", false, true},     // 3.1(2.0) exactly
        {0x00030001, 0x00030000, "", false, true},     // 3.1(3.0), below the 3.1(5) the message names
        {0x00040000, 0x00000000, "", false, true},
        {0x00030001, 0x000103E7, "", true, false},     // 3.1(1.999)
        {0x00030000, 0x00090000, "", true, false},     // 3.0(9.0)
        {0x00030000, 0x00090000, "/ignore", false, true},
    };
    installHost();
    for (const Case& c : cases) {
        // The decoded version text is what the refusal message ends with, and it also names the
        // case in the trace.
        const tTalvoVersion installed = decodeTalvoVersion(c.versionNumber, c.buildNumber);
        SCOPED_TRACE(installed.sVersion.toStdString() + " " + c.commandLine);
        setInstalledVersion(c.versionNumber, c.buildNumber);
        ProgramState& state = programState();
        closeTalvoDB();
        state.fOnBoxServer = false;
        hostCalls.clear();
        options.commandLine = QString::fromLatin1(c.commandLine);

        if (c.refused) {
            EXPECT_THROW(Main(options), ProgramEnded);
            const QList<MessageBoxRequest> shown = MessageBoxService::takeShown();
            ASSERT_EQ(shown.size(), 1);
            const QString title = QGuiApplication::applicationDisplayName();
            EXPECT_EQ(shown.first().text, title + myLoadString(1006) + QStringLiteral("\r\n") + myLoadString(1104) +
                                              installed.sVersion);
            EXPECT_EQ(shown.first().title, title + myLoadString(1000));
            EXPECT_EQ(shown.first().icon, platform::MessageIcon::Critical);
            // On refusal the main window is never loaded; only the splash was asked for before the
            // program ended.
            EXPECT_EQ(hostCalls, QStringList{QStringLiteral("splash")});
        } else {
            Main(options);
            EXPECT_TRUE(MessageBoxService::takeShown().isEmpty());
            EXPECT_EQ(state.fOnBoxServer, c.onBoxServer);
        }
    }
}

TEST_F(StartUp, OpensTheLastServerAndProbesIt)
{
    // The server gets schema 3.11, a subscriber with a remote node and a location of destination
    // type 10 before start-up probes it. fAgencySupport stays false because no /agency is given.
    recordPrimaryServerSchema(3, 11);
    run(QStringLiteral("INSERT INTO GlobalSubscriber (Alias, RemoteNodeId) VALUES ('anna', 'node-7')"));
    run(QStringLiteral("INSERT INTO GlobalLocation (Alias, DestinationType) VALUES ('far', 10)"));
    installHost();

    Main(options);

    const ProgramState& state = programState();
    EXPECT_EQ(state.connTalvo.state(), db::ObjectState::Open);
    EXPECT_EQ(state.strCurrentServer, serverName);
    EXPECT_TRUE(state.fViewsSupported);
    EXPECT_TRUE(state.fBridgeNetworking);
    EXPECT_TRUE(state.fTypeTenLocations);
    EXPECT_FALSE(state.fAgencySupport);
}

TEST_F(StartUp, UnreachableLastServerAndCancelInThePickerEndWithMessage1106)
{
    registerUnreachableServer(QStringLiteral("GONE"));
    setLastServer(QStringLiteral("GONE"));
    // An empty answer list makes the picker answer Cancel the first time it is asked.
    pickerAnswers({});
    installHost();

    EXPECT_THROW(Main(options), ProgramEnded);

    // The picker is asked once, after the last server fails to open, and its Cancel ends the
    // program instead of retrying.
    EXPECT_EQ(pickerCalls, 1);
    const QList<MessageBoxRequest> shown = MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().text, myLoadString(1106));
    EXPECT_EQ(hostCalls, QStringList{QStringLiteral("splash")});
}

TEST_F(StartUp, PickerIsOfferedAgainUntilAServerOpens)
{
    registerUnreachableServer(QStringLiteral("GONE"));
    registerUnreachableServer(QStringLiteral("ALSOGONE"));
    setLastServer(QStringLiteral("GONE"));
    // Each failed open of ALSOGONE brings the picker back. The third answer is the fixture's
    // server, which opens, so start-up goes on to show the window.
    pickerAnswers({QStringLiteral("ALSOGONE"), QStringLiteral("ALSOGONE"), serverName});
    installHost();

    Main(options);

    EXPECT_EQ(pickerCalls, 3);
    EXPECT_EQ(programState().strCurrentServer, serverName);
    EXPECT_EQ(programState().connTalvo.state(), db::ObjectState::Open);
    EXPECT_EQ(hostCalls.last(), QStringLiteral("show"));
}

TEST_F(StartUp, TooManyErrorsEndWithAMessageInsteadOfTheSplashAlone)
{
    registerUnreachableServer(QStringLiteral("GONE"));
    setLastServer(QStringLiteral("GONE"));
    // A picker that always answers the unreachable GONE never lets a server open, so only
    // start-up's error count can end the loop.
    setServerPicker([this] {
        ++pickerCalls;
        return std::optional<QString>(QStringLiteral("GONE"));
    });
    installHost();

    EXPECT_THROW(Main(options), ProgramEnded);

    EXPECT_TRUE(newLogText().contains(QStringLiteral("Error count exceeded, forcing exit from [mdlMain]Main")));
    const QList<MessageBoxRequest> shown = MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().title, myLoadString(1030));
    EXPECT_EQ(shown.first().icon, platform::MessageIcon::Critical);
    EXPECT_EQ(hostCalls, QStringList{QStringLiteral("splash")});
    // The forced exit leaves the connection closed as well as showing the message.
    EXPECT_EQ(programState().connTalvo.state(), db::ObjectState::Closed);
}

TEST_F(StartUp, FailingStepsAreLoggedWithTheirNumberAndStartUpGoesOn)
{
    // Control files but no registration tool beside the program.
    folder.write(QStringLiteral("TalvoDirImport.so"), {});
    folder.write(QStringLiteral("TalvoObjectControl.so"), {});
    installHost();

    Main(options);

    const QString log = newLogText();
    // Each of the four step numbers must appear in an error line with number 53; \b keeps, for
    // example, 200 from matching the start of 2001.
    for (const char* step : {"200", "210", "220", "230"}) {
        const QRegularExpression errorLine(QStringLiteral("Err\\.Number = 53 .* Line: %1\\b").arg(QLatin1String(step)));
        EXPECT_TRUE(log.contains(errorLine)) << step;
    }
    EXPECT_EQ(hostCalls.last(), QStringLiteral("show"));
}

TEST_F(StartUp, WithoutMainWindowStartUpEndsTheOrderlyWay)
{
    // No host was installed, so start-up has no window to show and ends through the fixture's
    // ending after logging why.
    EXPECT_THROW(Main(options), ProgramEnded);

    EXPECT_TRUE(newLogText().contains(QStringLiteral("No main window")));
    EXPECT_EQ(programState().connTalvo.state(), db::ObjectState::Closed);
}

TEST_F(StartUp, LaterStartBringsTheShownWindowToTheFront)
{
    // reset() drops the fake clock, so the activation wait of up to 5000 ms below runs in real
    // time.
    clock.reset();
    installHost();
    platform::SingleInstance later(options.instanceName);
    // Before Main runs, no instance with the fixture's unique name is running.
    ASSERT_FALSE(later.earlierInstanceRuns());

    Main(options);

    // Main has claimed options.instanceName, so the later instance finds it, activates it, and the
    // host is asked to come to the front.
    ASSERT_TRUE(later.earlierInstanceRuns());
    EXPECT_TRUE(later.activateEarlierInstance(5000));
    EXPECT_EQ(hostCalls.last(), QStringLiteral("front"));
}

TEST_F(StartUp, ExitApplicationClosesWhatIsOpen)
{
    ProgramState& state = programState();
    QString name = serverName;
    ASSERT_TRUE(openTalvoDB(state.connTalvo, name));
    state.rsSubscribers.open(QStringLiteral("SELECT Alias FROM GlobalSubscriber"), state.connTalvo);

    // exitApplication closes the open recordset and the connection before ending through the
    // fixture's ending.
    EXPECT_THROW(exitApplication(), ProgramEnded);

    EXPECT_EQ(state.rsSubscribers.state(), db::ObjectState::Closed);
    EXPECT_EQ(state.connTalvo.state(), db::ObjectState::Closed);
}

} // namespace
} // namespace talvo::rostavia::test
