/*
 * Checks LaunchApplication, which starts a program with arguments and may wait for it, or hands a
 * file to the desktop's opener when not waiting. A helper program is copied into a folder whose
 * name holds a blank. It writes its arguments to a file and sleeps as told, so each test can read
 * back what arrived. A FakeClock records how long the launch slept. Descriptor counts from /proc
 * show whether a launch that gave up waiting still holds pipes or process handles.
 */
#include "importcontrol/control/LaunchApplication.h"

#include "platform/DesktopOpener.h"
#include "tests/rostavia/startup/StartupFixture.h"
#include "tests/support/FakeClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <thread>

namespace talvo::importcontrol::test {
namespace {

using platform::DesktopOpener;
using platform::ProcessLauncher;

// The pipes and process handles this process holds.
int heldPipesAndProcessHandles()
{
    int held = 0;
    // Counts the entries under /proc/self/fd whose link targets name a pipe or a pidfd. This
    // relies on the Linux /proc layout.
    for (const QFileInfo& descriptor : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
        const QString target = descriptor.symLinkTarget();
        held += target.contains(QLatin1String("pipe:")) || target.contains(QLatin1String("pidfd"));
    }
    return held;
}

// Waits until the process has gone, its end collected: a finished process that nobody
// collects stays in the process table, and the test runner's time limit ends the wait.
void waitUntilGone(pid_t process)
{
    while (::kill(process, 0) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

class LaunchApplicationTest : public rostavia::test::StartupFixture {
protected:
    LaunchApplicationTest()
    {
        // The helper lives in "Talvo Tools", a folder with a blank in its name, and its own file
        // name holds a blank too.
        QDir().mkpath(folder.filePath(QStringLiteral("Talvo Tools")));
        QFile::copy(QStringLiteral(LAUNCH_HELPER), helper);
    }

    // Clears any desktop-opener handler a test installed, since that handler captures the test's
    // locals.
    ~LaunchApplicationTest() override { DesktopOpener::setHandler({}); }

    QStringList writtenArguments() const
    {
        QFile file(argumentsFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Returns one argument per line, skipping empty lines. A missing file gives an empty list.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    const QString helper = folder.filePath(QStringLiteral("Talvo Tools/launch helper"));
    const QString argumentsFile = folder.filePath(QStringLiteral("Talvo Tools/written arguments.txt"));
};

TEST_F(LaunchApplicationTest, ProgramInAFolderWithBlanksGetsItsArgumentsAndIsWaitedFor)
{
    // The second argument is the helper's sleep in milliseconds. "a b" and "c;d" check that blanks
    // and semicolons each arrive as a single argument.
    const QStringList arguments{argumentsFile, QStringLiteral("0"), QStringLiteral("a b"), QStringLiteral("c;d")};

    const ProcessLauncher::Outcome outcome = LaunchApplication(helper, arguments, true);

    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(writtenArguments(), arguments);
    const QString logged = newLogText();
    // The log quotes the program, the file and the argument containing a blank, but leaves "0" and
    // "c;d" bare.
    EXPECT_TRUE(logged.contains(QStringLiteral("Launching \"%1\" \"%2\" 0 \"a b\" c;d").arg(helper, argumentsFile)));
    // On success, the logged lReturn is the started process's id.
    EXPECT_TRUE(logged.contains(QStringLiteral("lReturn = %1").arg(outcome.processId)));
    EXPECT_GT(outcome.processId, 0);
}

TEST_F(LaunchApplicationTest, ProgramStillRunningAtTheBoundIsLeftRunningAndNothingOfItKept)
{
    talvo::test::FakeClock clock;
    const int heldBefore = heldPipesAndProcessHandles();

    // The helper is told to sleep 60000 ms, past the launch's wait bound.
    const ProcessLauncher::Outcome outcome = LaunchApplication(helper, {argumentsFile, QStringLiteral("60000")}, true);

    EXPECT_TRUE(outcome.timedOut);
    EXPECT_FALSE(outcome.finished);
    EXPECT_GE(clock.slept(), launchWaitMilliseconds);
    // Giving up on the wait must release every pipe and process handle the launch opened.
    EXPECT_EQ(heldPipesAndProcessHandles(), heldBefore);
    ASSERT_GT(outcome.processId, 0);
    const auto pid = static_cast<pid_t>(outcome.processId);
    EXPECT_EQ(::kill(pid, 0), 0) << "still running";
    // When it ends at last, its end is collected without anyone waiting for it.
    ::kill(pid, SIGKILL);
    waitUntilGone(pid);
}

TEST_F(LaunchApplicationTest, ProgramThatCannotBeStartedIsLoggedAndNotWaitedFor)
{
    talvo::test::FakeClock clock;

    const ProcessLauncher::Outcome outcome =
        LaunchApplication(folder.filePath(QStringLiteral("Talvo Tools/missing")), {argumentsFile}, true);

    EXPECT_FALSE(outcome.started);
    // A failed start never reaches the wait, so the clock records no sleep.
    EXPECT_EQ(clock.slept(), 0);
    const QString logged = newLogText();
    EXPECT_TRUE(logged.contains(QStringLiteral("Err.Number = 53 Err.Description = The program could not be started")));
    // A failed start logs error 53 and an lReturn of 0.
    EXPECT_TRUE(logged.contains(QStringLiteral("lReturn = 0")));
}

TEST_F(LaunchApplicationTest, WithoutWaitingTheFileGoesToTheDesktopsOpener)
{
    const QString report = folder.filePath(QStringLiteral("Talvo Tools/a report.LOG"));
    const struct {
        const char* name;
        bool opened;
        const char* answerLine;
    } cases[] = {{"a program opens it", true, "lReturn = True"}, {"nothing opens it", false, "lReturn = False"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<DesktopOpener::Request> requests;
        // Records each request and answers with the case's outcome, which LaunchApplication is
        // expected to return as started.
        DesktopOpener::setHandler([&](const DesktopOpener::Request& request) {
            requests.append(request);
            return c.opened;
        });
        const qsizetype loggedBefore = newLogText().size();

        EXPECT_EQ(LaunchApplication(report, {}, false).started, c.opened);

        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests.constFirst().target, report);
        // No program is named in the request, so the choice is left to the opener.
        EXPECT_TRUE(requests.constFirst().program.isEmpty());
        const QString logged = newLogText().mid(loggedBefore);
        EXPECT_TRUE(logged.contains(QStringLiteral("Launching \"%1\"").arg(report)));
        EXPECT_TRUE(logged.contains(QLatin1String(c.answerLine)));
        // Error 31 is logged only when nothing opens the file.
        EXPECT_EQ(logged.contains(QStringLiteral("Err.Number = 31 Err.Description = No program on this computer "
                                                 "opens ")),
                  !c.opened);
    }
}

} // namespace
} // namespace talvo::importcontrol::test
