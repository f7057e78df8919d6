/*
 * Drives the progress page against an engine double and checks what it shows, logs and does with
 * the page list. showProgressOf builds a fresh run with a source, a destination and three filed
 * decisions, then places the progress page as the destination-side boundary state with a recording
 * finished page after it and starts the list. The engine is made once per test and is shared by
 * every page built, so its counters and its whileWorking hook carry over between showProgressOf
 * calls. Tests then call next, cancel, closeWindow or updateStatus on the page and check the run,
 * the buttons and the finished page.
 */
#include "objectcontrol/wizard/ProgressPage.h"
#include "platform/Failure.h"
#include "tests/objectcontrol/wizard/TestWizards.h"
#include "tests/objectcontrol/wizard/WizardFixture.h"

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using K = WizardKeys;

// A run shown on the progress page, with the finished page after it.
class ProgressPageTest : public WizardFixture {
protected:
    // Replaces run, page and finished on each call. An object count above one makes the run a
    // multiple-object run and gives it one record per object; one object leaves the records as the
    // run made them.
    void showProgressOf(enumWizardActions action, int objects)
    {
        run = std::make_unique<WizardRun>(action, objects > 1);
        WizardContext& context = run->context;
        context.set(K::SourceSystem, QStringLiteral("TALVO1"));
        context.set(K::ObjectName, QStringLiteral("Alice Smith"));
        context.set(K::ObjectIdType, objecttypeSubscriber);
        context.set(K::DestinationSystem, QStringLiteral("TALVO2"));
        if (objects > 1) {
            // Emptied first so the run ends up with exactly objects records, for example three for
            // the "Moving  3 objects" line.
            run->objectRecords.clear();
            for (int i = 0; i < objects; ++i) {
                WizardContext& record = run->objectRecords.emplace_back();
                record.set(K::SourceSystem, QStringLiteral("TALVO1"));
                record.set(K::ObjectIdType, objecttypeSubscriber);
            }
        }
        // Two source-side decisions and one destination-side decision, so the listed actions can
        // show both groups; the delete run at 52 lists only the source group.
        context.set(K::SourceSystem_Owner, decisionOf(actionNoAction, QStringLiteral("Bob Jones"), 1));
        context.set(K::SourceSystem_AfterMessage, decisionOf(actionHangup));
        context.set(K::DestinationSystem_COS, decisionOf(actionUseExistingCOS, QStringLiteral("Default Subscriber"), 93));
        page = std::make_shared<ProgressPage>(*run, engine);
        finished = std::make_shared<RecordingPage>(*run, QStringLiteral("frmFinished"));
        // The progress page is the boundary state, and the finished page comes right after it, so
        // leaving the progress page forward activates finished.
        run->pages().addState(page, WizardSide::Destination, StateMark::Boundary);
        run->pages().addState(finished, WizardSide::Destination);
        run->pages().start();
    }

    // Lives for the whole test, unlike run, page and finished, which showProgressOf rebuilds.
    std::shared_ptr<EngineDouble> engine = std::make_shared<EngineDouble>();
    std::unique_ptr<WizardRun> run;
    std::shared_ptr<ProgressPage> page;
    std::shared_ptr<RecordingPage> finished;
};

TEST_F(ProgressPageTest, ListsTheOperationAndTheDecisionsByServerAndLogsThemAll)
{
    showProgressOf(actionDelete, 1);
    EXPECT_EQ(page->caption(), QStringLiteral("Delete Object Wizard - Perform Delete"));
    EXPECT_EQ(page->actions(), QStringList({"Deleting object Alice Smith from TALVO1", "Source System Changes",
                                            "\tChange owner  Bob Jones", "\tChange after message action  -- Hangup"}));

    // A second run in the same test: three objects turn the first line into a count with two
    // spaces before it, and the destination group is added.
    showProgressOf(actionmove, 3);
    EXPECT_EQ(page->actions(),
              QStringList({"Moving  3 objects from TALVO1 to TALVO2", "Source System Changes",
                           "\tChange owner  Bob Jones", "\tChange after message action  -- Hangup",
                           "Destination System Changes", "\tChange COS  -- Use Existing COS Default Subscriber"}));

    // The log is read after both runs; it must hold a rule of 83 asterisks, the heading and each
    // key with its value, where the after-message action is followed by two spaces.
    const QString log = logText();
    EXPECT_TRUE(log.contains(QString(83, QLatin1Char('*'))));
    EXPECT_TRUE(log.contains(QStringLiteral("Wizard Data")));
    EXPECT_TRUE(log.contains(QStringLiteral("SourceSystem    TALVO1")));
    EXPECT_TRUE(log.contains(QStringLiteral("SourceSystem_AfterMessage    Hangup  ")));
    EXPECT_TRUE(log.contains(QStringLiteral("DestinationSystem_COS    Use Existing COS")));
}

TEST_F(ProgressPageTest, TheStatusBarStepsWithinItsMaximum)
{
    showProgressOf(actionmove, 1);
    // Each row gives step, an optional new maximum, then the expected value and maximum. Trace:
    // set the maximum to 2 without stepping (0 of 2), step to 1, step to 2, step again and stay at
    // 2, then step with a maximum of 5 to reach 3 of 5.
    const struct {
        bool step;
        std::optional<int> maximum;
        int value;
        int expectedMaximum;
    } calls[] = {
        {false, 2, 0, 2}, {true, std::nullopt, 1, 2}, {true, std::nullopt, 2, 2},
        {true, std::nullopt, 2, 2}, {true, 5, 3, 5},
    };
    for (const auto& call : calls) {
        page->updateStatus(QStringLiteral("Copying"), call.step, call.maximum);
        EXPECT_EQ(page->progressValue(), call.value);
        EXPECT_EQ(page->progressMaximum(), call.expectedMaximum);
    }
    EXPECT_EQ(page->status(), QStringLiteral("Copying"));
}

TEST_F(ProgressPageTest, NextRunsTheEngineOnceAndGoesOnToTheFinishedPage)
{
    showProgressOf(actionDelete, 1);
    WizardPage::Buttons whileWorking;
    // Runs inside the engine call, so it sees the run after the page has marked the operation
    // started and captures the buttons as they are while the engine works.
    engine->whileWorking = [&](WizardRun& working, ProgressReporter&) {
        EXPECT_TRUE(working.operationStarted);
        whileWorking = page->buttons();
        // A single object has nothing left to stop before: Cancel cannot be pressed.
        page->cancel();
    };

    page->next();

    EXPECT_EQ(engine->singleRuns, 1);
    // While one object is processed only Help is enabled, and the cancel above leaves the run
    // uncancelled.
    EXPECT_EQ(whileWorking, (WizardPage::Buttons{.back = false, .next = false, .cancel = false, .help = true}));
    EXPECT_FALSE(run->cancelled);
    EXPECT_EQ(finished->activations, 1);
}

TEST_F(ProgressPageTest, CancelWhileSeveralObjectsAreProcessedOnlyAsksTheEngineToStop)
{
    showProgressOf(actionmove, 3);
    // With several objects Help is disabled too, and cancel is accepted. Closing the window inside
    // the engine call must not end the page list yet.
    engine->whileWorking = [&](WizardRun& working, ProgressReporter&) {
        EXPECT_FALSE(page->buttons().help);
        page->cancel();
        page->closeWindow();
        EXPECT_FALSE(working.pages().hasEnded());
    };

    page->next();

    EXPECT_EQ(engine->multipleRuns, 1);
    EXPECT_TRUE(run->cancelled);
    // The close box waited for the engine, then ended the run as Finish does.
    EXPECT_TRUE(run->pages().hasEnded());
    // The list ends once the engine returns, and the finished page is never activated.
    EXPECT_EQ(finished->activations, 0);
}

TEST_F(ProgressPageTest, AnEngineStoppedByAFailureEndsOnTheFinishedPageNeverInASecondRun)
{
    // Two ways the engine can fail. A stoppedBy result passes its message on unchanged, while a
    // thrown Failure is replaced by a general message.
    const struct {
        const char* name;
        std::function<void(WizardRun&, ProgressReporter&)> work;
        EngineResult result;
        const char* failure;
    } cases[] = {
        {"stopped", {}, EngineResult::stoppedBy(QStringLiteral("The destination refused the subscriber.")),
         "The destination refused the subscriber."},
        {"raised", [](WizardRun&, ProgressReporter&) { throw Failure(3021, QStringLiteral("No current record")); },
         {}, "The operation failed; the log says why."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine is set up before showProgressOf because the new page takes the shared engine;
        // each case gets a fresh finished page, so one activation is expected per case.
        engine->whileWorking = c.work;
        engine->result = c.result;
        showProgressOf(actionDelete, 1);

        page->next();

        EXPECT_EQ(run->operationFailure.toStdString(), c.failure);
        EXPECT_EQ(finished->activations, 1);
        // Next stays disabled on the progress page after a failure, so the engine cannot be run a
        // second time.
        EXPECT_FALSE(page->buttons().next);
    }
    // A raised failure is logged under the page's Next handler name.
    EXPECT_TRUE(logText().contains(QStringLiteral("[frmTVCProgress]cmdNext_Click")));
}

TEST_F(ProgressPageTest, CancelAndTheCloseBoxBeforeNextCancelTheRun)
{
    showProgressOf(actionDelete, 1);
    // Closing before Next cancels and ends the run without calling the engine at all.
    page->closeWindow();
    EXPECT_TRUE(run->cancelled);
    EXPECT_TRUE(run->pages().hasEnded());
    EXPECT_EQ(engine->singleRuns, 0);
}

} // namespace
} // namespace talvo::objectcontrol::test
