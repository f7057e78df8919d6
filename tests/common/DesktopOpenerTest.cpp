/*
 * Tests DesktopOpener::openTarget against a fake desktop. Each fixture points PATH at its
 * TestFolder, clears BROWSER and installs a StoppedClock. install writes shell scripts that append
 * their name and arguments to asked.txt, sleep, and exit with a chosen code. takeAsked reads and
 * empties that record, so each case sees only its own calls.
 */
#include "platform/DesktopOpener.h"

#include "tests/support/FakeClock.h"
#include "tests/support/RefusedProcessHandles.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Time stands still while the programs answer: a wait ends when they do, however slow
// the machine, never at its bound.
class StoppedClock final : public platform::Clock {
public:
    StoppedClock() { install(this); }
    ~StoppedClock() override { install(nullptr); }
    // now() stays put, so a wait bounded by time cannot run out while a script works; sleep truly
    // sleeps, so the script gets the time to finish.
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 13), QTime(6, 23, 35)); }
    void sleep(int milliseconds) override { QThread::msleep(static_cast<unsigned long>(milliseconds)); }
};

// A desktop whose programs (the opener, browsers) are scripts in a folder that is the
// whole search path: each records its name and arguments, then waits the given seconds
// and ends with the given code.
class DesktopOpenerTest : public ::testing::Test {
protected:
    void install(const QString& name, int exitCode, int seconds = 0) const
    {
        // $* joins the arguments with blanks, so a path with blanks is recorded as one line. The
        // arg calls fill %1 to %4 in turn.
        const QString script = QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"%1 $*\" >> '%2'\n/bin/sleep %3\nexit %4\n")
                                   .arg(name, folder.filePath(QStringLiteral("asked.txt")))
                                   .arg(seconds)
                                   .arg(exitCode);
        QFile program(folder.write(name, script.toLocal8Bit()));
        // Without the owner's execute bit the script could not be started from PATH.
        program.setPermissions(program.permissions() | QFile::ExeOwner);
    }

    // What the programs were asked, in order, and forgotten.
    QStringList takeAsked() const
    {
        QFile file(folder.filePath(QStringLiteral("asked.txt")));
        if (!file.open(QIODevice::ReadWrite))
            return {};
        // SkipEmptyParts drops the piece after the final newline. resize(0) then empties the
        // record for the next case; a missing record, when no program ran, gives an empty list.
        const QStringList asked = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        file.resize(0);
        return asked;
    }

    test::TestFolder folder;
    // These are declared after folder, so its path exists when they are built. Only the installed
    // scripts can then be found by name.
    const test::ScopedEnvironmentVariable path{"PATH", folder.path().toLocal8Bit()};
    const test::ScopedEnvironmentVariable browser{"BROWSER", {}};

private:
    StoppedClock m_clock;
};

TEST_F(DesktopOpenerTest, SaysWhetherTheDesktopFoundAHandler)
{
    const QString page = QStringLiteral("http://talvo1/Web/SA/FrameASP/SubsFrame.asp?DirID=%7BA%7D&NavWidth=205");
    const struct {
        const char* name;
        int exitCode;
        bool opened;
    } cases[] = {
        {"handed to a handler", 0, true},
        {"no handler for it", 3, false},
        {"the handler failed", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install(QStringLiteral("xdg-open"), c.exitCode);
        EXPECT_EQ(platform::DesktopOpener::openTarget(page), c.opened);
        // No browser script is installed here, so a refusal goes no further than the opener.
        EXPECT_EQ(takeAsked(), QStringList{QStringLiteral("xdg-open ") + page});
    }

    // A file is handed over as its path, blanks and all.
    const QString report = folder.write(QStringLiteral("REPORTS/Move Report.htm"), "<html/>");
    install(QStringLiteral("xdg-open"), 0);
    EXPECT_TRUE(platform::DesktopOpener::openTarget(report));
    EXPECT_EQ(takeAsked(), QStringList{QStringLiteral("xdg-open ") + report});
}

TEST_F(DesktopOpenerTest, APageTheOpenerRefusesGoesToTheBrowserTheDesktopNames)
{
    const QString page = QStringLiteral("http://talvo1/Web/SA/FrameASP/LocFrame.asp?Id=%01%0709%3A1&NavWidth=205");
    const QString report = folder.write(QStringLiteral("REPORTS/asmith_20261213_062335.htm"), "<html/>");
    const QString list = folder.write(QStringLiteral("domains.txt"), "x");
    // BROWSER lists programs separated by colons, each with %s for the target and %% for a percent
    // sign. A missing program in it is skipped without a record, and x-www-browser and
    // sensible-browser follow. A page or a .htm report goes on to the browsers; domains.txt stops
    // after the opener.
    const struct {
        const char* name;
        QString target;
        const char* browserVariable;
        QList<std::pair<QString, int>> programs; // name, exit code
        QStringList asked;
        bool opened;
    } cases[] = {
        {"the BROWSER variable, its first program missing",
         page,
         "nobrowser:mybrowser --new %s --zoom=100%%",
         {{"xdg-open", 3}, {"mybrowser", 0}},
         {"xdg-open " + page, "mybrowser --new " + page + " --zoom=100%"},
         true},
        {"the system's default browser", report, nullptr, {{"xdg-open", 3}, {"x-www-browser", 0}},
         {"xdg-open " + report, "x-www-browser " + report}, true},
        {"the sensible choice, without an opener", page, nullptr, {{"x-www-browser", 1}, {"sensible-browser", 0}},
         {"x-www-browser " + page, "sensible-browser " + page}, true},
        {"every one refuses",
         page,
         "mybrowser",
         {{"xdg-open", 3}, {"mybrowser", 4}, {"x-www-browser", 1}, {"sensible-browser", 2}},
         {"xdg-open " + page, "mybrowser " + page, "x-www-browser " + page, "sensible-browser " + page},
         false},
        {"no page: no browser", list, nullptr, {{"xdg-open", 3}, {"x-www-browser", 0}}, {"xdg-open " + list}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four scripts are removed first, so a case sees only the programs it lists.
        for (const QString& name : {QStringLiteral("xdg-open"), QStringLiteral("mybrowser"),
                                    QStringLiteral("x-www-browser"), QStringLiteral("sensible-browser")})
            QFile::remove(folder.filePath(name));
        for (const auto& [name, exitCode] : c.programs)
            install(name, exitCode);
        browser.set(c.browserVariable);

        EXPECT_EQ(platform::DesktopOpener::openTarget(c.target), c.opened);
        EXPECT_EQ(takeAsked(), c.asked);
    }
}

TEST_F(DesktopOpenerTest, WithoutProcessHandlesTheOpenersAnswerIsStillWaitedFor)
{
    const test::RefusedProcessHandles refused(ENOSYS);
    const QString report = folder.write(QStringLiteral("LOGS/import.LOG"), "log");
    // Exit codes 0 and 3 still give true and false while process handles are refused, so the exit
    // code was waited for.
    for (const auto& [exitCode, opened] : {std::pair{0, true}, std::pair{3, false}}) {
        SCOPED_TRACE(exitCode);
        install(QStringLiteral("xdg-open"), exitCode);
        EXPECT_EQ(platform::DesktopOpener::openTarget(report), opened);
        EXPECT_EQ(takeAsked(), QStringList{QStringLiteral("xdg-open ") + report});
    }
}

TEST_F(DesktopOpenerTest, AProgramStillRunningWhenTheWaitEndsHasOpenedTheTarget)
{
    // The script exits with 3 only after two seconds. The bound passes at once, so the script is
    // still running when the wait ends, and that counts as opened.
    install(QStringLiteral("xdg-open"), 3, 2);
    const test::FakeClock clock; // the bound passes at once

    EXPECT_TRUE(platform::DesktopOpener::openTarget(QStringLiteral("http://talvo1/")));
}

} // namespace
} // namespace talvo
