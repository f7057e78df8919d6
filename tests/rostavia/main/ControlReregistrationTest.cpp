/*
 * Tests ControlReregistration, which builds a list of runs of a registration tool over two control
 * files in a folder and performs them one by one. The fixture puts two empty control files in the
 * folder. Each test then installs a shell script named TalvoRegControl that records its arguments
 * in runs.txt, exits with a code, or hangs. The tests check that both controls are unregistered
 * with /su before both are registered with /s. They also check that a missing control file is
 * logged and skipped for each of its runs, that an absent tool raises a Failure numbered
 * toolNotStarted, and that a failing or hanging run is only logged.
 */
#include "rostavia/startup/ControlReregistration.h"

#include "platform/Failure.h"
#include "tests/rostavia/startup/StartupFixture.h"
#include "tests/support/FakeClock.h"

#include <QFile>

namespace talvo::rostavia::test {
namespace {

class ControlRegistrationRuns : public StartupFixture {
protected:
    ControlRegistrationRuns()
    {
        folder.write(QStringLiteral("TalvoDirImport.so"), {});
        folder.write(QStringLiteral("TalvoObjectControl.so"), {});
    }

    // A registration tool that appends its arguments, one run a line, to a file.
    void installTool(const QByteArray& body)
    {
        const QString tool = folder.write(QStringLiteral("TalvoRegControl"), "#!/bin/sh\n" + body);
        // ExeOwner is added to whatever permissions the write left, so the script can be started
        // directly through its #! line.
        QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    }

    // "$@" joins a run's arguments with spaces, so each run becomes one line such as "/su <control
    // path>" in runs.txt beside the tool.
    void installRecordingTool() { installTool("echo \"$@\" >> \"$(dirname \"$0\")/runs.txt\"\n"); }

    QStringList recordedRuns() const
    {
        QFile file(folder.filePath(QStringLiteral("runs.txt")));
        // No runs.txt means the tool never ran, and the empty list then differs from any expected
        // run.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void performAll(const ControlReregistration& registration)
    {
        for (const ControlReregistration::Run& run : registration.runs())
            registration.perform(run);
    }
};

TEST_F(ControlRegistrationRuns, UnregistersBothThenRegistersBothInOrder)
{
    installRecordingTool();

    performAll(ControlReregistration(folder.path()));

    const QString importControl = folder.filePath(QStringLiteral("TalvoDirImport.so"));
    const QString objectControl = folder.filePath(QStringLiteral("TalvoObjectControl.so"));
    EXPECT_EQ(recordedRuns(), (QStringList{QStringLiteral("/su ") + importControl, QStringLiteral("/su ") + objectControl,
                                           QStringLiteral("/s ") + importControl, QStringLiteral("/s ") + objectControl}));
}

TEST_F(ControlRegistrationRuns, MissingControlIsLoggedAndSkipped)
{
    installRecordingTool();
    QFile::remove(folder.filePath(QStringLiteral("TalvoObjectControl.so")));

    performAll(ControlReregistration(folder.path()));

    // Two of the four runs name the removed control; each is logged instead of run, leaving the
    // two runs for the import control.
    EXPECT_EQ(recordedRuns().size(), 2);
    EXPECT_EQ(newLogText().count(QStringLiteral("Control file missing, not run: ")), 2);
}

TEST_F(ControlRegistrationRuns, MissingToolRaisesAFailure)
{
    const ControlReregistration registration(folder.path());

    try {
        // No tool is in the folder, so the very first run cannot start.
        registration.perform(registration.runs().first());
        FAIL() << "a tool that cannot start went unnoticed";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), ControlReregistration::toolNotStarted);
    }
}

TEST_F(ControlRegistrationRuns, FailingOrHangingRunIsLoggedAndLeftBehind)
{
    installTool("exit 4\n");
    const ControlReregistration registration(folder.path());
    // A nonzero exit is logged with its code, and perform returns normally, unlike the
    // missing-tool case.
    registration.perform(registration.runs().first());
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Exit code 4 from: ")));

    installTool("exec sleep 30\n");
    // With the clock faked, the wait up to the time bound is counted by clock.slept() and does not
    // take thirty real seconds.
    talvo::test::FakeClock clock;
    registration.perform(registration.runs().first());
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Stopped at its time bound: ")));
    EXPECT_GE(clock.slept(), ControlReregistration::runBoundMilliseconds);
}

} // namespace
} // namespace talvo::rostavia::test
