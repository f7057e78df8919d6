#include "importcontrol/control/LaunchApplication.h"

#include "tests/rostavia/startup/StartupFixture.h"
#include "tests/support/FakeClock.h"

#include <QDir>
#include <QFile>

#include <csignal>

namespace talvo::importcontrol::test {
namespace {

using platform::ProcessLauncher;

class LaunchApplicationTest : public rostavia::test::StartupFixture {
protected:
    LaunchApplicationTest()
    {
        QDir().mkpath(folder.filePath(QStringLiteral("Talvo Tools")));
        QFile::copy(QStringLiteral(LAUNCH_HELPER), helper);
    }

    QStringList writtenArguments() const
    {
        QFile file(argumentsFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    const QString helper = folder.filePath(QStringLiteral("Talvo Tools/launch helper"));
    const QString argumentsFile = folder.filePath(QStringLiteral("Talvo Tools/written arguments.txt"));
};

TEST_F(LaunchApplicationTest, ProgramInAFolderWithBlanksGetsItsArgumentsAndIsWaitedFor)
{
    const QStringList arguments{argumentsFile, QStringLiteral("0"), QStringLiteral("a b"), QStringLiteral("c;d")};

    const ProcessLauncher::Outcome outcome = LaunchApplication(helper, arguments);

    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(writtenArguments(), arguments);
    const QString logged = newLogText();
    EXPECT_TRUE(logged.contains(QStringLiteral("Launching \"%1\" \"%2\" 0 \"a b\" c;d").arg(helper, argumentsFile)));
    EXPECT_TRUE(logged.contains(QStringLiteral("lReturn = %1").arg(outcome.processId)));
    EXPECT_GT(outcome.processId, 0);
}

TEST_F(LaunchApplicationTest, ProgramStillRunningAtTheBoundIsLeftRunning)
{
    talvo::test::FakeClock clock;

    const ProcessLauncher::Outcome outcome = LaunchApplication(helper, {argumentsFile, QStringLiteral("60000")});

    EXPECT_TRUE(outcome.timedOut);
    EXPECT_FALSE(outcome.finished);
    EXPECT_GE(clock.slept(), launchWaitMilliseconds);
    ASSERT_GT(outcome.processId, 0);
    const auto pid = static_cast<pid_t>(outcome.processId);
    EXPECT_EQ(::kill(pid, 0), 0) << "still running";
    ::kill(pid, SIGKILL);
}

TEST_F(LaunchApplicationTest, ProgramThatCannotBeStartedIsLoggedAndNotWaitedFor)
{
    talvo::test::FakeClock clock;

    const ProcessLauncher::Outcome outcome =
        LaunchApplication(folder.filePath(QStringLiteral("Talvo Tools/missing")), {argumentsFile});

    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(clock.slept(), 0);
    const QString logged = newLogText();
    EXPECT_TRUE(logged.contains(QStringLiteral("Err.Number = 53 Err.Description = The program could not be started")));
    EXPECT_TRUE(logged.contains(QStringLiteral("lReturn = 0")));
}

} // namespace
} // namespace talvo::importcontrol::test
