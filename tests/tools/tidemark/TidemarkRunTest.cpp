/*
 * Runs TidemarkProgram inside the test with a RecordingSyncComponent that appends each commit to
 * calls and is given the progress events. The program's third argument is called where a windowed
 * run would end: it records the bar and closes the window. The log is created once per test, so
 * its lines add up over every run in that test. The tests cover how the switches choose the window
 * and the type mask, how the bar follows progress, what is logged when the component cannot be
 * created, and how readSwitches splits text.
 */
#include "tests/support/QtPrinters.h"
#include "platform/Failure.h"
#include "tests/common/sync/RecordingSyncComponent.h"
#include "tests/support/TestFolder.h"
#include "tools/tidemark/Switches.h"
#include "tools/tidemark/TidemarkLog.h"
#include "tools/tidemark/TidemarkProgram.h"
#include "tools/tidemark/frmMain.h"

#include <QApplication>
#include <QFile>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

using namespace tidemark;
using sync::SyncComponent;
using sync::SyncComponentFactory;

frmMain* shownWindow()
{
    // Returns the first visible frmMain among the top-level widgets, or null when the run shows
    // none.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<frmMain*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

class TidemarkRunTest : public ::testing::Test {
protected:
    // Runs Tidemark with the argument text; a window it shows is closed where the
    // program would end.
    void run(const QString& argumentText, const SyncComponentFactory& createComponent = {})
    {
        // By default each run gets a recording component that shares calls and progress; a test
        // may pass a factory of its own instead.
        TidemarkProgram program(log,
                                createComponent ? createComponent
                                                : SyncComponentFactory([this] {
                                                      return std::make_unique<RecordingSyncComponent>(calls, progress);
                                                  }),
                                [this] {
                                    frmMain* window = shownWindow();
                                    // In a void lambda, ASSERT_NE ends only the lambda and records
                                    // the failure.
                                    ASSERT_NE(window, nullptr);
                                    windowShown = true;
                                    // The bar is read before done(0) closes the window.
                                    barMaximum = window->ProgressBar1->maximum();
                                    barValue = window->ProgressBar1->value();
                                    window->done(0);
                                });
        program.main(argumentText);
    }

    QStringList logLines() const
    {
        QFile file(log.strLogFile());
        // A log file that cannot be opened gives an empty list.
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).split(QStringLiteral("\r\n"))
                                              : QStringList();
    }

    QStringList linesWith(const QString& text) const { return logLines().filter(text); }

    TestFolder folder;
    // Shared by every run in a test, so the line counts below add up over all cases.
    TidemarkLog log{{folder.path(), QStringLiteral("Tidemark"), QStringLiteral("1.0.1"), {}}};
    QList<Commit> calls;
    QList<std::pair<qint32, qint32>> progress;
    bool windowShown = false;
    // Stays -1 unless a window was seen.
    int barMaximum = -1;
    int barValue = -1;
};

TEST_F(TidemarkRunTest, RunsTheSynchronisationItsSwitchesAskFor)
{
    // allTypes is the mask expected without /lists, and lists is the mask expected with it.
    constexpr qint32 allTypes = 0x8000FFF;
    constexpr qint32 lists = 2;
    const struct {
        QString arguments;
        bool window;
        qint32 mask;
    } cases[] = {
        {QStringLiteral("/hidden /lists"), false, lists},
        {QStringLiteral("/hidden"), false, allTypes},
        {QStringLiteral("-hidden"), false, allTypes},
        {QStringLiteral("/hidden /hidden"), false, allTypes},
        {QString(), true, allTypes},
        {QStringLiteral("/lists"), true, lists},
        {QStringLiteral("/Hidden"), true, allTypes},
        {QStringLiteral("/hidden:now"), true, allTypes},
    };
    for (const auto& c : cases) {
        // Per-case state is reset, but the log is not, which the totals after the loop depend on.
        calls.clear();
        windowShown = false;
        run(c.arguments);
        const std::string name = c.arguments.toStdString();
        EXPECT_EQ(windowShown, c.window) << name;
        ASSERT_EQ(calls.size(), 1) << name;
        const Commit& commit = calls.constFirst();
        // Each run commits one whole-mask synchronisation: no object kind or id, options a qint16
        // 0, flags 0.
        EXPECT_FALSE(commit.objectKind.isValid()) << name;
        EXPECT_FALSE(commit.objectId.isValid()) << name;
        EXPECT_EQ(commit.typeMask, c.mask) << name;
        EXPECT_EQ(commit.options.metaType(), QMetaType::fromType<qint16>()) << name;
        EXPECT_EQ(commit.options.value<qint16>(), 0) << name;
        EXPECT_EQ(commit.flags, 0) << name;
    }
    EXPECT_EQ(linesWith(QStringLiteral("ERROR")), QStringList());
    // One completion line per run: two cases ask for lists and six for all types.
    EXPECT_EQ(linesWith(QStringLiteral("Synchronisation of distribution lists completed.")).size(), 2);
    EXPECT_EQ(linesWith(QStringLiteral("Synchronisation of all object types completed.")).size(), 6);
}

TEST_F(TidemarkRunTest, TheWindowsBarFollowsTheProgressEvents)
{
    // The test pins the bar's final state after these three events.
    progress = {{1, 4}, {3, 0}, {9, 8}};
    run(QStringLiteral("/lists"));
    EXPECT_EQ(barMaximum, 8);
    EXPECT_EQ(barValue, 1);

    // A hidden run has no bar to move.
    run(QStringLiteral("/hidden"));
    // calls is not cleared between runs, so the hidden run adds the second call.
    EXPECT_EQ(calls.size(), 2);
}

TEST_F(TidemarkRunTest, WithoutTheComponentLogsWhyNothingRanAndEndsNormally)
{
    // The factory throws a Failure before any component exists.
    run(QStringLiteral("/hidden /lists"), [] () -> std::unique_ptr<SyncComponent> {
        throw Failure(static_cast<int>(0x80040154u), QStringLiteral("Class not registered"));
    });
    const QStringList errors = linesWith(QStringLiteral("ERROR"));
    ASSERT_EQ(errors.size(), 2);
    // The number is logged as a signed 32-bit value, so 0x80040154 appears as -2147221164.
    EXPECT_TRUE(errors.at(0).contains(
        QLatin1String("ERROR:( Class_Initialize(Synker))     Err.Number = -2147221164 Err.Description = Class not "
                      "registered")))
        << errors.at(0).toStdString();
    // The later Commit fails with its own error because no component was created.
    EXPECT_TRUE(errors.at(1).contains(QLatin1String("ERROR:(                   Commit)       Err.Number = 91 ")))
        << errors.at(1).toStdString();
    EXPECT_EQ(linesWith(QStringLiteral("Warning:( sqlsyncDistributionLists)     Synchronisation of distribution "
                                       "lists did not complete."))
                  .size(),
              1);
    // "Exiting main" is still logged, so the run ends normally.
    EXPECT_EQ(linesWith(QStringLiteral("Exiting main")).size(), 1);
}

TEST(TidemarkSwitches, AreReadAsTidemarksOwnReaderReadsThem)
{
    const struct {
        QString text;
        QString read;
    } cases[] = {
        {QStringLiteral("/hidden /lists"), QStringLiteral("hidden= lists=")},
        {QStringLiteral("-hidden\t-lists"), QStringLiteral("hidden= lists=")},
        {QStringLiteral("/server TALVO1 /hidden"), QStringLiteral("server=TALVO1 hidden=")},
        {QStringLiteral("/a one /a two"), QStringLiteral("a=one")},
        {QStringLiteral("/a one two /b"), QStringLiteral("a=one b=two")},
        {QStringLiteral("word / /x-y \"q\""), QStringLiteral("x= y=\"q\"")},
        {QStringLiteral("/hidden:now"), QStringLiteral("hidden:now=")},
    };
    for (const auto& c : cases) {
        QStringList read;
        // Traced from the cases: a switch starts with / or - and is split on blanks or tabs. A
        // following word that is not a switch becomes its value, and a leftover word goes to the
        // next switch that has none ("/a one two /b" gives b=two). The first occurrence wins. A
        // leading bare word and a lone "/" are dropped. "/x-y" gives two switches, and quotes stay
        // in the value. ':' does not split a name.
        const Dictionary switches = readSwitches(c.text);
        // entries() is read in the order the switches were first read.
        for (const auto& [name, value] : switches.entries())
            read.append(name + QLatin1Char('=') + value.toString());
        EXPECT_EQ(read.join(QLatin1Char(' ')), c.read) << c.text.toStdString();
    }
}

} // namespace
} // namespace talvo::test
