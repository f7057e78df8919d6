/*
 * Tests ProcessLauncher's waiting on processes, both with the system's handles on processes and
 * with RefusedProcessHandles making them fail with ENOSYS or EPERM, so the path without handles is
 * covered too. Children are started through posix_spawnp running sh. awaitEnd uses WNOWAIT, so a
 * child has ended but is not reaped and its status can still be collected afterwards. FakeClock or
 * ClockOnWhichTheChildEnds stands in for time, so a timeout shows up as milliseconds slept instead
 * of real waiting.
 */
#include "platform/ProcessLauncher.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RefusedProcessHandles.h"

#include <csignal>
#include <limits>
#include <optional>

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

using platform::ProcessLauncher;

// Both ways a system refuses handles on processes.
const struct {
    const char* name;
    int error;
} refusals[] = {{"an older kernel", ENOSYS}, {"a container's filter", EPERM}};

// The system's own handles, then each refusal of them.
const struct {
    const char* name;
    std::optional<int> refusal;
} handleKinds[] = {{"handles on processes", std::nullopt},
                   {"an older kernel", ENOSYS},
                   {"a container's filter", EPERM}};

pid_t spawnShell(const char* script)
{
    pid_t child = 0;
    char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(script), nullptr};
    // Returns 0 when spawning fails, which callers reject with ASSERT_GT.
    return ::posix_spawnp(&child, "sh", nullptr, nullptr, argv, nullptr) == 0 ? child : 0;
}

// Blocks until the child has ended, leaving its end to be collected.
void awaitEnd(pid_t child)
{
    // WNOWAIT leaves the child waitable, so a later waitpid still gets its status.
    siginfo_t end{};
    ::waitid(P_PID, static_cast<id_t>(child), &end, WEXITED | WNOWAIT);
}

// A clock that moves on only by sleeping, and the child ends during the first sleep.
class ClockOnWhichTheChildEnds final : public platform::Clock {
public:
    // Installs itself as the clock while it exists and uninstalls itself in the destructor.
    explicit ClockOnWhichTheChildEnds(pid_t child) : m_child(child) { install(this); }
    ~ClockOnWhichTheChildEnds() override { install(nullptr); }
    QDateTime now() const override { return m_start.addMSecs(m_slept); }
    void sleep(int milliseconds) override
    {
        // Time advances only here, and the child is killed and awaited before sleep returns, so
        // the waiter finds it ended after the first sleep.
        m_slept += milliseconds;
        ::kill(m_child, SIGKILL);
        awaitEnd(m_child);
    }
    int slept() const { return m_slept; }

private:
    const QDateTime m_start{QDate(2026, 12, 13), QTime(6, 23, 35)};
    pid_t m_child;
    int m_slept = 0;
};

TEST(ProcessWaitTest, WaitsForAProcessByItsIdUntilItEndsOrTheTimeRunsOut)
{
    for (const auto& kind : handleKinds) {
        SCOPED_TRACE(kind.name);
        // Kept in an optional, so the refusal is active only for the refusing kinds and ends with
        // the loop's iteration.
        std::optional<RefusedProcessHandles> refused;
        if (kind.refusal)
            refused.emplace(*kind.refusal);
        const pid_t ended = spawnShell("exit 7");
        ASSERT_GT(ended, 0);
        awaitEnd(ended);

        const struct {
            const char* name;
            qint64 processId;
            bool result;
            // The result is false only where there is no process to wait for. It is true both for
            // an ended child, with no sleep, and for the running test process once the full 2500
            // ms are slept.
            qint64 slept;
        } cases[] = {
            {"no process id", 0, false, 0},
            {"no such process", std::numeric_limits<pid_t>::max(), false, 0},
            {"a child that has ended", ended, true, 0},
            {"a process that runs on", ::getpid(), true, 2500},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            FakeClock clock;
            EXPECT_EQ(ProcessLauncher::waitForProcess(c.processId, 2500), c.result);
            EXPECT_EQ(clock.slept(), c.slept);
        }
        // The wait left the child's end to its parent.
        int status = 0;
        // The waits must not reap the child; its parent can still collect it here, with exit
        // status 7.
        ASSERT_EQ(::waitpid(ended, &status, WNOHANG), ended);
        EXPECT_EQ(WEXITSTATUS(status), 7);

        // A child that ends during the wait ends it.
        const pid_t running = spawnShell("exec sleep 600");
        ASSERT_GT(running, 0);
        ClockOnWhichTheChildEnds clock(running);
        // The wait ends true as soon as the child has ended, before the 2500 ms bound.
        EXPECT_TRUE(ProcessLauncher::waitForProcess(running, 2500));
        EXPECT_LT(clock.slept(), 2500);
        ::kill(running, SIGKILL);
        ::waitpid(running, nullptr, 0);
    }
}

TEST(ProcessWaitWithoutHandlesTest, AProgramStillRunningIsKilledAtTheBoundAndNotBefore)
{
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const RefusedProcessHandles refused(refusal.error);
        FakeClock clock;

        // Without handles, a program still running at the 10000 ms bound is reported as timed out,
        // killed at that bound and not before, and reaped.
        const ProcessLauncher::Outcome outcome = ProcessLauncher::runAndWait(
            QStringLiteral("sleep"), {QStringLiteral("600")}, 10000, ProcessLauncher::AtBound::Kill);

        EXPECT_TRUE(outcome.timedOut);
        EXPECT_GE(clock.slept(), 10000);
        ASSERT_GT(outcome.processId, 0);
        // Signal 0 only checks that the process exists; it fails once the process has been killed
        // and collected.
        EXPECT_NE(::kill(static_cast<pid_t>(outcome.processId), 0), 0) << "killed and collected";
    }
}

} // namespace
} // namespace talvo::test
