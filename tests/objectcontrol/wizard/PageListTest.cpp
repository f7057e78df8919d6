/*
 * Tests `PageList`. The fixture lays out five states, with a caller input decision page used on
 * both sides of the boundary, and `moveTo` presses Next until a given state. The tests cover
 * running to the end, filing decisions by state, cancelling, going back, the close box, a failing
 * Next handler, and refusing to start a list without states or a boundary.
 */
#include "platform/Failure.h"
#include "tests/objectcontrol/wizard/TestPages.h"
#include "tests/objectcontrol/wizard/WizardFixture.h"

namespace talvo::objectcontrol::test {
namespace {

using K = WizardKeys;

// A move-shaped list: one decision page on both sides of the boundary.
class PageListTest : public WizardFixture {
protected:
    PageListTest() { addTwoSidedStates(run.pages(), welcome, callerInput, transition, finished); }

    // Starts the run when it has not started, then presses Next up to the state.
    void moveTo(int state)
    {
        // `start` is called only once, so `moveTo` can be called again later in the same test.
        if (!run.pages().hasStarted())
            run.pages().start();
        while (run.pages().currentState() < state)
            run.pages().currentPage().next();
    }

    WizardRun run{MarroTVC::actionmove, false};
    std::shared_ptr<RecordingPage> welcome = std::make_shared<RecordingPage>(run, QStringLiteral("frmWelcome"));
    std::shared_ptr<DecisionPageDouble> callerInput =
        std::make_shared<DecisionPageDouble>(run, QStringLiteral("frmCallerInput"), DecisionTopic::CallerInput);
    std::shared_ptr<RecordingPage> transition = std::make_shared<RecordingPage>(run, QStringLiteral("frmTransition"));
    std::shared_ptr<RecordingPage> finished = std::make_shared<RecordingPage>(run, QStringLiteral("frmFinished"));
};

TEST_F(PageListTest, NextThroughEveryStateFinishesTheRunAndUnloadsEachPageOnce)
{
    moveTo(4);
    // The page of two states serves both sides but is loaded only once.
    EXPECT_EQ(callerInput->servedSides, QList<WizardSide>({WizardSide::Source, WizardSide::Destination}));
    EXPECT_EQ(callerInput->loads, 1);

    // Going past the last state returns `nullptr`, ends the run and resets the current state to 0.
    EXPECT_EQ(run.pages().nextState(), nullptr);

    EXPECT_TRUE(run.pages().hasEnded());
    EXPECT_FALSE(run.cancelled);
    EXPECT_EQ(run.pages().currentState(), 0);
    // Each page is unloaded exactly once, even the one that fills two states.
    for (const auto& page : {welcome, transition, finished, std::shared_ptr<RecordingPage>(callerInput)}) {
        EXPECT_EQ(page->unloads, 1) << page->formName().toStdString();
        EXPECT_FALSE(page->isLoaded());
    }
    // Once the run has ended, a further `nextState` still returns `nullptr`.
    EXPECT_EQ(run.pages().nextState(), nullptr);
}

TEST_F(PageListTest, ThePageOfTwoStatesFilesItsDecisionByTheStateNotThePage)
{
    // A decision made at state 1 is filed under the source key when Next leaves that state. The
    // decision made later at state 3 goes under the destination key.
    callerInput->decide(decisionOf(MarroTVC::actionHangup));
    moveTo(2);
    callerInput->decide(decisionOf(MarroTVC::actionTakeMessage));
    moveTo(4);

    EXPECT_EQ(run.context.value(K::SourceSystem_CallerInput).nCustomAction, MarroTVC::actionHangup);
    EXPECT_EQ(run.context.value(K::DestinationSystem_CallerInput).nCustomAction, MarroTVC::actionTakeMessage);
}

TEST_F(PageListTest, CancelOnAnyStateEndsTheRunAsCancelled)
{
    // The run is rebuilt for each state from 0 to 4. The caller input page fills states 1 to 3, so
    // it is unloaded only if it was reached (state > 0).
    for (int state = 0; state < 5; ++state) {
        SCOPED_TRACE(state);
        WizardRun cancelledRun{MarroTVC::actionmove, false};
        auto first = std::make_shared<RecordingPage>(cancelledRun, QStringLiteral("frmWelcome"));
        auto twice = std::make_shared<RecordingPage>(cancelledRun, QStringLiteral("frmCallerInput"));
        PageList& pages = cancelledRun.pages();
        pages.addState(first, WizardSide::Source);
        pages.addState(twice, WizardSide::Source);
        pages.addState(twice, WizardSide::Source, StateMark::Boundary);
        pages.addState(twice, WizardSide::Destination);
        pages.addState(std::make_shared<RecordingPage>(cancelledRun, QStringLiteral("frmFinished")),
                       WizardSide::Destination);
        pages.start();
        while (pages.currentState() < state)
            pages.currentPage().next();

        pages.currentPage().cancel();

        EXPECT_TRUE(cancelledRun.cancelled);
        EXPECT_TRUE(pages.hasEnded());
        EXPECT_EQ(first->unloads, 1);
        EXPECT_EQ(twice->unloads, state > 0 ? 1 : 0);
    }
}

TEST_F(PageListTest, BackOnTheFirstStateStaysAndBackLaterShowsThePageAgainWithoutLoadingIt)
{
    moveTo(0);
    // Back on state 0 returns `nullptr` and stays put.
    EXPECT_EQ(run.pages().prevState(), nullptr);
    EXPECT_EQ(run.pages().currentState(), 0);

    welcome->next();
    // Going back shows the welcome page again (2 activations) without loading it a second time,
    // and files no decision for the page left.
    callerInput->back();

    EXPECT_EQ(run.pages().currentState(), 0);
    EXPECT_EQ(welcome->loads, 1);
    EXPECT_EQ(welcome->activations, 2);
    EXPECT_FALSE(run.context.holds(K::SourceSystem_CallerInput));
}

TEST_F(PageListTest, TheCloseBoxCancelsOnlyBeforeTheOperationStarted)
{
    moveTo(4);
    run.operationStarted = true;
    // With the operation started, the close box is ignored. Once it is cleared, the same click
    // cancels.
    finished->closeWindow();
    EXPECT_FALSE(run.pages().hasEnded());

    run.operationStarted = false;
    finished->closeWindow();
    EXPECT_TRUE(run.cancelled);
    EXPECT_TRUE(run.pages().hasEnded());
}

TEST_F(PageListTest, AFailingHandlerIsLoggedUnderThePageAndTheRunGoesOn)
{
    // The directory handler is decided on the source side only.
    auto misplaced =
        std::make_shared<DecisionPageDouble>(run, QStringLiteral("frmDirectoryHandler"), DecisionTopic::DirectoryHandler);
    // Added as state 5 on the destination side, where this topic has no decision key.
    run.pages().addState(misplaced, WizardSide::Destination);
    moveTo(5);

    // Next fails inside the handler. The failure is logged under the page's form name, no decision
    // is filed, and the state stays at 5.
    misplaced->next();

    EXPECT_FALSE(run.context.holds(K::SourceSystem_DirectoryHandler));
    EXPECT_EQ(run.pages().currentState(), 5);
    EXPECT_TRUE(logText().contains(QStringLiteral("[frmDirectoryHandler]cmdNext_Click")));
    EXPECT_TRUE(logText().contains(QStringLiteral("No decision of topic")));
}

TEST(PageListBuildTest, AListWithoutStatesOrBoundaryIsNotStarted)
{
    WizardRun run{MarroTVC::actionDelete, false};
    // `start` throws both with no states and with states but no boundary mark.
    EXPECT_THROW(run.pages().start(), Failure);
    run.pages().addState(std::make_shared<RecordingPage>(run, QStringLiteral("frmWelcome")), WizardSide::Source);
    EXPECT_THROW(run.pages().start(), Failure);
}

} // namespace
} // namespace talvo::objectcontrol::test
