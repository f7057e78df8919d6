/*
 * Runs the regcontrol program as a child process and checks its exit codes, its output and the
 * registry it leaves. exitCodeOf waits through ProcessLauncher and expects the run to finish.
 * outputOf waits through QProcess and returns standard output. Each table case starts with the
 * test ProgID unregistered and registers it first only when the case asks.
 */
#include "platform/ProcessLauncher.h"
#include "platform/Registry.h"
#include "platform/controls/ControlRegistration.h"
#include "tests/platform/controls/TestControlFile.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QProcess>

#include <limits>

#include <gtest/gtest.h>

namespace talvo::platform {
namespace {

using test::copyOfTestControl;
using test::testProgId;

// The program's path comes from the REGCONTROL_PROGRAM build definition.
const QString regControl = QStringLiteral(REGCONTROL_PROGRAM);
// The tool is never raced against a time: a hang is for the test runner to stop.
constexpr int boundMilliseconds = std::numeric_limits<int>::max();

class RegControlToolTest : public ::testing::Test {
protected:
    int exitCodeOf(const QStringList& arguments)
    {
        const ProcessLauncher::Outcome outcome =
            ProcessLauncher::runAndWait(regControl, arguments, boundMilliseconds, ProcessLauncher::AtBound::Kill);
        EXPECT_TRUE(outcome.finished);
        return outcome.exitCode;
    }

    static QString outputOf(const QStringList& arguments)
    {
        QProcess process;
        process.start(regControl, arguments);
        process.waitForFinished(-1);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

    talvo::test::TestFolder folder;
    const QString control = copyOfTestControl(folder, QStringLiteral("TestControl"));
    const QString textFile = folder.write(QStringLiteral("notes.so"), "not a library");
    const QString missingFile = folder.filePath(QStringLiteral("missing.so"));
};

TEST_F(RegControlToolTest, SwitchesChooseTheRunAndTheExitCodeTellsItsOutcome)
{
    const struct {
        QStringList arguments;
        bool registeredBefore;
        int exitCode;
        bool registeredAfter;
    } cases[] = {
        {{QStringLiteral("/s"), control}, false, 0, true},
        {{control}, false, 0, true},
        {{QStringLiteral("-S"), control}, false, 0, true},
        {{QStringLiteral("/u"), QStringLiteral("/s"), control}, true, 0, false},
        {{QStringLiteral("/su"), control}, true, 0, false},
        {{QStringLiteral("/US"), control}, true, 0, false},
        {{QStringLiteral("/s"), missingFile}, false, 3, false},
        {{QStringLiteral("/s"), textFile}, false, 4, false},
        {{QStringLiteral("/su"), textFile}, true, 4, true},
        {{QStringLiteral("/s")}, false, 1, false},
        {{QStringLiteral("/x"), control}, false, 1, false},
        {{QStringLiteral("/s"), control, control}, false, 1, false},
    };
    // Switches start with / or -, are matched in either letter case, and may be combined in any
    // order; without u the file is registered. Exit codes in the table: 0 on success, 1 for no
    // file, an unknown switch or two files, 3 for a missing file, 4 for a file that is no control.
    // A failed unregister of a text file leaves the earlier registration in place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // Removing the ProgID key resets the registry state before each case.
        Registry::deleteKey(Hive::ClassesRoot, testProgId);
        if (c.registeredBefore) {
            ASSERT_EQ(ControlRegistration::registerFile(control).outcome, ControlRegistration::Outcome::Succeeded);
        }

        EXPECT_EQ(exitCodeOf(c.arguments), c.exitCode);
        EXPECT_EQ(ControlRegistration::registeredFile(testProgId).has_value(), c.registeredAfter);
    }
}

// With /s nothing is printed, even on failure. Without it, success names the file and the ProgID,
// and a text file is reported as not a control file.
TEST_F(RegControlToolTest, ReportsTheOutcomeOnlyWhenNotSilent)
{
    EXPECT_EQ(outputOf({QStringLiteral("/s"), control}), QString());
    EXPECT_EQ(outputOf({QStringLiteral("/su"), textFile}), QString());

    const QString registered = outputOf({control});
    EXPECT_TRUE(registered.contains(control) && registered.contains(testProgId)) << registered.toStdString();
    EXPECT_TRUE(outputOf({textFile}).contains(QStringLiteral("not a control file")));
}

TEST_F(RegControlToolTest, ARegistryThatCannotBeReadFailsTheRunInsteadOfReportingItDone)
{
    // A folder in the hive file's place leaves the registry unreadable.
    ASSERT_TRUE(QDir().mkpath(Registry::hiveFilePath(Hive::ClassesRoot))); // a folder in the file's place

    // Both register and unregister then exit with 5. Without /s, the unregister output reports
    // that the registry cannot be read and never says Unregistered.
    EXPECT_EQ(exitCodeOf({QStringLiteral("/su"), control}), 5);
    EXPECT_EQ(exitCodeOf({QStringLiteral("/s"), control}), 5);
    const QString report = outputOf({QStringLiteral("/u"), control});
    EXPECT_TRUE(report.contains(QStringLiteral("cannot be read"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("Unregistered")));
}

} // namespace
} // namespace talvo::platform
