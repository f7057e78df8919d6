/*
 * Tests assorted helpers. The switch parser and GetCommandLine are checked against a table of
 * command lines, and newGuid and setDictItem get small checks. Report file names are stamped under
 * a fake clock. BrowserLauncher runs with the desktop opener replaced by a recorder and the
 * browser command written to the registry. SingleInstance uses a channel name unique to each test,
 * and ChangePriority is checked in a child process. Death tests run their code in a child process,
 * because it ends the process or changes the process priority.
 */
#include "common/util/Utilities.h"

#include "platform/Failure.h"
#include "common/registry/RegistryAPI.h"
#include "common/util/Priority.h"
#include "platform/DesktopOpener.h"
#include "platform/MessageBoxService.h"
#include "platform/SingleInstance.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace talvo {
namespace {

using Switches = QList<std::pair<QString, QString>>;

// Flattens a Dictionary, in entry order, into name and text pairs so that a whole table, order
// included, compares in one check.
Switches switchesOf(const Dictionary& table)
{
    Switches result;
    for (const auto& [key, item] : table.entries())
        result.append({key, item.toString()});
    return result;
}

struct CommandLineCase {
    QString commandLine;
    Switches expected;
    // The name of the first switch that appears twice, spelled as at its second use; empty when no
    // switch repeats.
    std::optional<QString> repeated;
};

TEST(CommandLineTest, ReadsSwitchesAsTheGrammarSays)
{
    // Names are lower-cased, and "/" or "-" starts a switch even inside a word or quotes, so
    // "/name=a-b" keeps "=a" in a name. Text before the first switch is ignored, and an empty name
    // drops its word. Only the first word after a switch is its value, and the words after it,
    // joined without blanks, become the next switch's value: "/a x y z /b" gives b = "yz". Reading
    // stops at a repeat, so "/later" is never read.
    const QList<CommandLineCase> cases{
        {QString(), {}, {}},
        {QStringLiteral("/ignore -Agency"), {{"ignore", ""}, {"agency", ""}}, {}},
        {QStringLiteral("/server \"my server\""), {{"server", "my server"}}, {}},
        {QStringLiteral("/ignore/agency"), {{"ignore", ""}, {"agency", ""}}, {}},
        {QStringLiteral("/IGNORE\t/AGENCY"), {{"ignore", ""}, {"agency", ""}}, {}},
        {QStringLiteral("/a x -b y"), {{"a", "x"}, {"b", "y"}}, {}},
        {QStringLiteral("/name=a-b"), {{"name=a", ""}, {"b", ""}}, {}},
        {QStringLiteral("/v \"a-b c\""), {{"v", "a"}, {"b c", ""}}, {}},
        {QStringLiteral("before /a"), {{"a", ""}}, {}},
        {QStringLiteral("/ nameless"), {}, {}},
        {QStringLiteral("/a x y z /b"), {{"a", "x"}, {"b", "yz"}}, {}},
        {QStringLiteral("-ignore /IGNORE"), {{"ignore", ""}}, QStringLiteral("IGNORE")},
        {QStringLiteral("/Agency /agency /later"), {{"agency", ""}}, QStringLiteral("agency")},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.commandLine.toStdString());
        const CommandLineSwitches switches = parseCommandLine(c.commandLine);
        EXPECT_EQ(switchesOf(switches.table), c.expected);
        EXPECT_EQ(switches.repeatedSwitch, c.repeated);
    }
}

TEST(CommandLineTest, KeepsAnArgumentWithBlanksInOneValue)
{
    // commandLineOf quotes each argument, so the tab and the blank stay inside the one value.
    const QString commandLine =
        commandLineOf({QStringLiteral("/server"), QStringLiteral("my\tserver name"), QStringLiteral("-Ignore")});

    EXPECT_EQ(switchesOf(GetCommandLine(commandLine)),
              (Switches{{"server", "my\tserver name"}, {"ignore", ""}}));
}

TEST(CommandLineDeathTest, EndsTheProcessOnARepeatedSwitch)
{
    // The threadsafe style runs the child as a fresh start of the test binary. The scripted, empty
    // message box keeps the child from waiting on a dialog before it exits with code 1.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::MessageBoxService::script({});
            GetCommandLine(QStringLiteral("/agency -AGENCY"));
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(NewGuidTest, GivesBracedUpperCaseGuidsThatDiffer)
{
    // Braces around upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12.
    static const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    const QString first = newGuid();
    const QString second = newGuid();

    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(form.match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);
}

TEST(SetDictItemTest, ReplacesAnExistingItemAndAddsANewOne)
{
    Dictionary dictionary;
    dictionary.add(QStringLiteral("Alias"), 1);

    setDictItem(dictionary, QStringLiteral("Alias"), 2);
    EXPECT_EQ(dictionary.count(), 1);
    EXPECT_EQ(dictionary.item(QStringLiteral("Alias")), 2);

    // Keys compare case-sensitively, so "alias" is added as a second key beside "Alias".
    setDictItem(dictionary, QStringLiteral("alias"), 3);
    EXPECT_EQ(dictionary.count(), 2) << "keys compare exactly";
}

TEST(ReportFileNameTest, StampsTheNameWithTheLocalTime)
{
    // The fake clock fixes the time, so the stamp is known: year, month and day, an underscore,
    // then hours, minutes and seconds, before ".htm".
    test::FakeClock clock(QDateTime(QDate(2007, 3, 15), QTime(14, 30, 5)));
    const QString folder = QStringLiteral("/data/REPORTS");

    EXPECT_EQ(getReportFileName(folder, QStringLiteral("MoveReport")),
              QStringLiteral("/data/REPORTS/MoveReport_20070315_143005.htm"));
    EXPECT_EQ(QFileInfo(getReportFileName(folder, QString())).fileName(), QStringLiteral("_20070315_143005.htm"));
    // An alias from a server's rows names a file in the folder, never a path.
    EXPECT_EQ(getReportFileName(folder, QStringLiteral("../../outside/pwn")),
              QStringLiteral("/data/REPORTS/___.._outside_pwn_20070315_143005.htm"));
}

class BrowserLauncherTest : public ::testing::Test {
protected:
    BrowserLauncherTest()
    {
        // Every request is recorded and reported as a success, so no launch starts a program.
        platform::DesktopOpener::setHandler([this](const platform::DesktopOpener::Request& request) {
            requests.append(request);
            return true;
        });
    }
    ~BrowserLauncherTest() override { platform::DesktopOpener::setHandler({}); }

    static void registerBrowser(const QString& command)
    {
        // The browser command is the default value of this key.
        createRegistryKey(HKEY_CLASSES_ROOT, browserKey);
        setRegistryValue(HKEY_CLASSES_ROOT, browserKey, QString(), REG_SZ, command);
    }

    static inline const QString browserKey = QStringLiteral("htmlfile\\shell\\open\\command");
    static inline const QString report = QStringLiteral("/opt/talvo/REPORTS/Move Report_20070315_143005.htm");

    test::TestFolder folder;
    QList<platform::DesktopOpener::Request> requests;
    BrowserLauncher launcher;
};

struct BrowserCase {
    const char* name;
    QString registered;
    QString program;
    QStringList arguments;
};

TEST_F(BrowserLauncherTest, OpensReportsInTheRegisteredBrowser)
{
    // A quoted program is taken without the arguments written after it, and the report is passed
    // alone. An unquoted command is split at blanks, keeping its arguments with the report
    // appended. With nothing registered, no program is named and the report goes to the desktop's
    // handler as the target.
    const QList<BrowserCase> cases{
        {"quoted program loses its arguments", QStringLiteral("\"/opt/web browser/browser\" --new-window \"%1\""),
         QStringLiteral("/opt/web browser/browser"), {report}},
        {"unquoted command keeps its arguments", QStringLiteral("/usr/bin/browser --private"),
         QStringLiteral("/usr/bin/browser"), {QStringLiteral("--private"), report}},
        {"no browser registered", QString(), QString(), {}},
    };
    for (const BrowserCase& c : cases) {
        SCOPED_TRACE(c.name);
        registerBrowser(c.registered);
        requests.clear();

        // A fresh launcher for each case, so a browser found in an earlier case is not reused.
        BrowserLauncher().launch(report, true);

        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests.first().program, c.program);
        EXPECT_EQ(requests.first().arguments, c.arguments);
        EXPECT_EQ(requests.first().target, c.program.isEmpty() ? report : QString());
    }
}

TEST_F(BrowserLauncherTest, OpensAddressesInTheDesktopsHandler)
{
    registerBrowser(QStringLiteral("/usr/bin/browser"));

    // With false, the registered browser is passed over and the address goes to the desktop's
    // handler.
    launcher.launch(QStringLiteral("http://server/web/admin"), false);

    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().program, QString());
    EXPECT_EQ(requests.first().target, QStringLiteral("http://server/web/admin"));
}

TEST_F(BrowserLauncherTest, KeepsTheBrowserOnceFoundAndLooksAgainUntilThen)
{
    // The first launch finds no browser and falls back to the target. The second finds "first" and
    // keeps it, so the third ignores the newly registered "second".
    launcher.launch(report, true);
    registerBrowser(QStringLiteral("/usr/bin/first"));
    launcher.launch(report, true);
    registerBrowser(QStringLiteral("/usr/bin/second"));
    launcher.launch(report, true);

    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests.at(0).target, report);
    EXPECT_EQ(requests.at(1).program, QStringLiteral("/usr/bin/first"));
    EXPECT_EQ(requests.at(2).program, QStringLiteral("/usr/bin/first"));
}

TEST_F(BrowserLauncherTest, RaisesOnABrowserCommandWithAnUnclosedQuote)
{
    // The unclosed quote raises a Failure before any request is made.
    registerBrowser(QStringLiteral("\"/opt/browser --new-window"));

    EXPECT_THROW(launcher.launch(report, true), Failure);
    EXPECT_TRUE(requests.isEmpty());
}

class SingleInstanceTest : public ::testing::Test {
protected:
    // A unique name per test, so channels from other tests or runs cannot clash.
    const QString program = QStringLiteral("RostaviaTest-") + QUuid::createUuid().toString(QUuid::Id128);
};

TEST_F(SingleInstanceTest, ALaterInstanceBringsTheFirstToTheFront)
{
    platform::SingleInstance first(program);
    int activations = 0;
    first.setActivationHandler([&] { ++activations; });
    ASSERT_TRUE(first.listen());

    platform::SingleInstance later(program);
    EXPECT_TRUE(later.earlierInstanceRuns());
    // Waits up to 5000 for the earlier instance, whose handler must run exactly once.
    EXPECT_TRUE(later.activateEarlierInstance(5000));
    EXPECT_EQ(activations, 1);
}

TEST_F(SingleInstanceTest, FindsNoEarlierInstanceWhenNoneListens)
{
    // The fake clock records the sleeps; with nobody listening, the call gives up well before the
    // full 5000.
    test::FakeClock clock;
    platform::SingleInstance alone(program);

    EXPECT_FALSE(alone.earlierInstanceRuns());
    EXPECT_FALSE(alone.activateEarlierInstance(5000));
    EXPECT_LT(clock.slept(), 5000);
}

TEST_F(SingleInstanceTest, DoesNotTakeTheChannelOfARunningInstance)
{
    platform::SingleInstance first(program);
    ASSERT_TRUE(first.listen());

    EXPECT_FALSE(platform::SingleInstance(program).listen());
}

TEST_F(SingleInstanceTest, TakesOverAChannelLeftBehind)
{
    {
        // A file left at the server's name stands for a channel that no running instance owns;
        // listen must take it over.
        QFile leftBehind(platform::SingleInstance(program).serverName());
        ASSERT_TRUE(leftBehind.open(QIODevice::WriteOnly));
    }
    platform::SingleInstance first(program);

    EXPECT_TRUE(first.listen());
    EXPECT_TRUE(platform::SingleInstance(program).earlierInstanceRuns());
}

TEST_F(SingleInstanceTest, AnInstanceWhoseEarlierOneDoesNotAnswerGoesOnAsUnwanted)
{
    platform::SingleInstance first(program);
    ASSERT_TRUE(first.listen());
    const QString title = QGuiApplication::applicationDisplayName();
    test::FakeClock clock;

    platform::SingleInstance later(program);
    // The earlier instance listens but gives no answer, so the later one sleeps at least 2000 and
    // renames the application "unwanted instance". The title is restored afterwards so later tests
    // see the original.
    activatePrevInstance(later);

    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("unwanted instance"));
    EXPECT_GE(clock.slept(), 2000);
    QGuiApplication::setApplicationDisplayName(title);
}

TEST(ChangePriorityTest, RefusesAnUnknownClass)
{
    // A class value it does not know is refused with false.
    EXPECT_FALSE(ChangePriority(0x1234));
}

TEST(ChangePriorityDeathTest, RunsTheProcessBelowNormal)
{
    // The threadsafe style starts the child as a fresh run of the test binary; _Exit ends it with
    // only the computed result.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a child process, so that the tests after this one keep their priority.
    EXPECT_EXIT(
        {
            const int before = getpriority(PRIO_PROCESS, 0);
            const bool changed = ChangePriority(BELOW_NORMAL_PRIORITY_CLASS);
            const int after = getpriority(PRIO_PROCESS, 0);
            // A process niced above 5 may lack the right to come back up: then the change
            // is refused, says so and leaves the priority as it was.
            const bool held = changed ? after == 5 : before > 5 && after == before;
            std::_Exit(held ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace talvo
