#pragma once

#include "objectcontrol/wizard/DestinationPage.h"
#include "objectcontrol/wizard/FinishedPage.h"
#include "objectcontrol/wizard/ProgressPage.h"
#include "objectcontrol/wizard/TransitionPage.h"
#include "objectcontrol/wizard/WelcomePage.h"
#include "objectcontrol/wizard/WizardPageLists.h"
#include "objectcontrol/wizard/WizardPresenter.h"
#include "tests/objectcontrol/wizard/TestPages.h"

#include <gtest/gtest.h>

#include <functional>

namespace talvo::objectcontrol::test {

// Stands in for the move or delete engine: counts its calls, runs what the test wants
// done while it works, and ends as the test says.
class EngineDouble : public WizardEngine {
public:
    std::function<void(WizardRun&, ProgressReporter&)> whileWorking;
    EngineResult result;
    int singleRuns = 0;
    int multipleRuns = 0;

    EngineResult processObject(WizardRun& run, ProgressReporter& progress) override
    {
        ++singleRuns;
        return work(run, progress);
    }
    EngineResult processObjects(WizardRun& run, ProgressReporter& progress) override
    {
        ++multipleRuns;
        return work(run, progress);
    }

private:
    EngineResult work(WizardRun& run, ProgressReporter& progress)
    {
        if (whileWorking)
            whileWorking(run, progress);
        return result;
    }
};

// A decision page double that files the action under the page's name.
inline std::shared_ptr<DecisionPageDouble> decisionPage(WizardRun& run, const char* formName, DecisionTopic topic,
                                                        qint32 action)
{
    return std::make_shared<DecisionPageDouble>(run, QLatin1String(formName), topic,
                                                decisionOf(action, QLatin1String(formName)));
}

// Doubles for the decision pages, each filing its action under its page's name.
inline SourceDecisionPages decisionDoubles(WizardRun& run)
{
    const auto page = [&](const char* name, DecisionTopic topic) {
        return decisionPage(run, name, topic, MarroTVC::actionTakeMessage);
    };
    return {page("frmCallerInput", DecisionTopic::CallerInput),
            page("frmAfterMessage", DecisionTopic::AfterMessage),
            page("frmGreetings", DecisionTopic::AfterGreeting),
            page("frmSubscriber", DecisionTopic::SubscriberExit),
            decisionPage(run, "frmDirectoryHandler", DecisionTopic::DirectoryHandler, MarroTVC::actionHangup),
            decisionPage(run, "frmOwnersRecipients", DecisionTopic::Owner, MarroTVC::actionNoAction)};
}

// The move wizard: this frame's pages, doubles for the decision pages.
inline void buildMoveWizard(WizardRun& run, std::shared_ptr<WizardEngine> engine)
{
    MoveWizardPages pages;
    pages.welcome = std::make_shared<WelcomePage>(run);
    pages.destination = std::make_shared<DestinationPage>(run);
    pages.decisions = decisionDoubles(run);
    pages.transition = std::make_shared<TransitionPage>(run);
    pages.classOfService = decisionPage(run, "frmCOS", DecisionTopic::ClassOfService, MarroTVC::actionUseExistingCOS);
    pages.schedules =
        decisionPage(run, "frmSchedules", DecisionTopic::Schedule, MarroTVC::actionUseExistingSchedule);
    pages.progress = std::make_shared<ProgressPage>(run, std::move(engine));
    pages.finished = std::make_shared<FinishedPage>(run);
    buildMovePageList(run, pages);
}

// The delete wizard: this frame's pages, doubles for the decision pages.
inline void buildDeleteWizard(WizardRun& run, std::shared_ptr<WizardEngine> engine)
{
    DeleteWizardPages pages;
    pages.welcome = std::make_shared<WelcomePage>(run);
    pages.decisions = decisionDoubles(run);
    pages.progress = std::make_shared<ProgressPage>(run, std::move(engine));
    pages.finished = std::make_shared<FinishedPage>(run);
    buildDeletePageList(run, pages);
}

// Presents runs without windows while it lives: shows the first state, then lets the
// script act as the administrator. A script that leaves the run going is a failure of
// the test, and the run is cancelled.
class HeadlessPresenter {
public:
    explicit HeadlessPresenter(std::function<void(WizardRun&)> script)
    {
        setWizardPresenter([script = std::move(script)](WizardRun& run) {
            run.pages().start();
            script(run);
            if (!run.pages().hasEnded()) {
                ADD_FAILURE() << "The script left the wizard at state " << run.pages().currentState();
                run.pages().cancelWizard();
            }
        });
    }
    ~HeadlessPresenter() { setWizardPresenter(std::nullopt); }
    HeadlessPresenter(const HeadlessPresenter&) = delete;
    HeadlessPresenter& operator=(const HeadlessPresenter&) = delete;
};

// Presses Next on each page shown until the state is reached; the welcome page's
// checks run first.
inline void nextUntil(WizardRun& run, int state)
{
    PageList& pages = run.pages();
    while (!pages.hasEnded() && pages.currentState() < state) {
        if (auto* welcome = qobject_cast<WelcomePage*>(&pages.currentPage()))
            welcome->runPreChecks();
        if (auto* destination = qobject_cast<DestinationPage*>(&pages.currentPage()))
            destination->select(0);
        pages.currentPage().next();
    }
}

} // namespace talvo::objectcontrol::test
