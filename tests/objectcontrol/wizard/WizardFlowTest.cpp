/*
 * Drives the move and delete wizards end to end through TalvoObjectControl::executeWizard. The
 * fixture replaces the host's start routines with lambdas. Each lambda fills the run's context for
 * the object, builds the page list around the shared EngineDouble, and presents it. In each test a
 * HeadlessPresenter steps through the pages by script. lastRun keeps the run last filled, so tests
 * inspect its context and page list after executeWizard returns. The destructor passes nullopt to
 * drop the lambdas, which capture this fixture.
 */
#include "objectcontrol/interface/ControlGlobals.h"
#include "objectcontrol/interface/TalvoObjectControl.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/WizardStarts.h"
#include "server/demo/DemoIds.h"
#include "tests/objectcontrol/ObjectControlFixture.h"
#include "tests/objectcontrol/wizard/TestWizards.h"

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using K = WizardKeys;
using server::demo::ObjectKind;
using server::demo::objectId;

// Both wizards through the control, as the host starts them: start routines that fill
// the run as the engines' starts will and build the page lists with this frame's pages,
// doubles for the decision pages and the engine, presented without windows.
class WizardFlowTest : public ObjectControlFixture {
protected:
    WizardFlowTest()
    {
        WizardStarts starts;
        starts.startMoveObjectWizard = [this](WizardRun& run, const QString& server, const QString& id,
                                              enumObjectType type, const QString&) {
            // Filled before building, so the pages see the object's facts and the open source
            // connection.
            fillObject(run, server, id, type);
            buildMoveWizard(run, engine);
            presentWizard(run);
        };
        starts.startDeleteObjectWizard = [this](WizardRun& run, const QString& server, const QString& id,
                                                enumObjectType type, const QString&) {
            fillObject(run, server, id, type);
            buildDeleteWizard(run, engine);
            presentWizard(run);
        };
        setWizardStarts(starts);
    }
    ~WizardFlowTest() override { setWizardStarts(std::nullopt); }

    // Records the run for later inspection, opens the source database, and writes the object's
    // facts. A subscriber is named Alice Smith; any other type is named Sales.
    void fillObject(WizardRun& run, const QString& server, const QString& id, enumObjectType type)
    {
        lastRun = &run;
        ASSERT_TRUE(openTalvoDB(run.sourceConnection, server));
        WizardContext& context = run.context;
        context.set(K::SourceSystem, server);
        context.set(K::ObjectId, id);
        context.set(K::ObjectIdType, type);
        context.set(K::ObjectName, type == objecttypeSubscriber ? QStringLiteral("Alice Smith") : QStringLiteral("Sales"));
        context.set(K::DialingDomainName, QStringLiteral("East"));
        context.set(K::SubscriberType, 1);
        context.set(K::SubscriberHomeServer, QStringLiteral("MAIL01"));
    }

    QVariant deleteAlice() { return control.executeWizard(actionDelete, talvo1, alice, objecttypeSubscriber); }

    // The keys of the decisions filed, by their prefix.
    QStringList decisionsFiled(const char* prefix) const
    {
        QStringList keys;
        // The underscore drops the plain SourceSystem and DestinationSystem keys, leaving only
        // filed decisions, in the order they were filed.
        for (const QString& key : lastRun->context.items().keys())
            if (key.startsWith(QLatin1String(prefix)) && key.contains(QLatin1Char('_')))
                keys.append(key);
        return keys;
    }

    // One engine double serves every run in a test, so singleRuns counts across runs.
    std::shared_ptr<EngineDouble> engine = std::make_shared<EngineDouble>();
    TalvoObjectControl control;
    WizardRun* lastRun = nullptr;
    const QString alice = objectId(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith"));
    const QString sales = objectId(talvo1, ObjectKind::CallHandler, QStringLiteral("salesch"));
};

// The presenter records the boundary (8) and the state count (17) before stepping through all
// states. The source side files six decisions, including Owner and DirectoryHandler, while the
// destination files six, including COS and Schedule. The engine runs once, the destination becomes
// TALVO2, and the running flag is cleared on return.
TEST_F(WizardFlowTest, AMoveFilesItsDecisionsBySideAndEndsOnFinish)
{
    QList<int> boundaryAndStates;
    HeadlessPresenter presenter([&](WizardRun& run) {
        boundaryAndStates = {run.pages().boundaryState(), run.pages().stateCount()};
        nextUntil(run, 17);
    });

    EXPECT_EQ(control.executeWizard(actionmove, talvo1, alice, objecttypeSubscriber), QVariant());

    EXPECT_EQ(boundaryAndStates, QList<int>({8, 17}));
    EXPECT_EQ(engine->singleRuns, 1);
    EXPECT_EQ(decisionsFiled("SourceSystem_"),
              QStringList({"SourceSystem_CallerInput", "SourceSystem_AfterMessage", "SourceSystem_AfterGreeting",
                           "SourceSystem_SubscriberExit", "SourceSystem_DirectoryHandler", "SourceSystem_Owner"}));
    EXPECT_EQ(decisionsFiled("DestinationSystem_"),
              QStringList({"DestinationSystem_CallerInput", "DestinationSystem_AfterMessage",
                           "DestinationSystem_AfterGreeting", "DestinationSystem_SubscriberExit",
                           "DestinationSystem_COS", "DestinationSystem_Schedule"}));
    EXPECT_EQ(lastRun->context.value(K::DestinationSystem), talvo2);
    EXPECT_FALSE(controlGlobals().fWizardRunning);
}

// A call handler's delete has eight states with the boundary at 7; it files five source decisions
// and none for the destination.
TEST_F(WizardFlowTest, AHandlersDeleteHasNoOwnersPageAndItsFinishedPageIsTheBoundary)
{
    QList<int> boundaryAndStates;
    HeadlessPresenter presenter([&](WizardRun& run) {
        boundaryAndStates = {run.pages().boundaryState(), run.pages().stateCount()};
        nextUntil(run, 8);
    });

    EXPECT_EQ(control.executeWizard(actionDelete, talvo1, sales, objecttypeCallHandler), QVariant());

    EXPECT_EQ(boundaryAndStates, QList<int>({7, 8}));
    EXPECT_EQ(decisionsFiled("SourceSystem_").size(), 5);
    EXPECT_TRUE(decisionsFiled("DestinationSystem_").isEmpty());
}

// Cancel on states 0 through 7 returns the canceled text, ends the page list and clears the
// running flag each time. The engine never runs in any of these eight runs.
TEST_F(WizardFlowTest, CancelOnAnyStateBeforeTheOperationReportsCanceled)
{
    // A subscriber's delete: welcome, five decision pages, owners, progress, finished.
    for (int state = 0; state < 8; ++state) {
        SCOPED_TRACE(state);
        HeadlessPresenter presenter([state](WizardRun& run) {
            nextUntil(run, state);
            run.pages().currentPage().cancel();
        });
        EXPECT_EQ(deleteAlice().toString(), _TalvoObjectControl::canceled);
        EXPECT_TRUE(lastRun->pages().hasEnded());
        EXPECT_FALSE(controlGlobals().fWizardRunning);
    }
    EXPECT_EQ(engine->singleRuns, 0);

    // After the operation, Cancel cannot be pressed: only Finish ends the run.
    HeadlessPresenter presenter([](WizardRun& run) {
        nextUntil(run, 8);
        run.pages().currentPage().cancel();
        EXPECT_FALSE(run.pages().hasEnded());
        run.pages().currentPage().next();
    });
    EXPECT_EQ(deleteAlice(), QVariant());
}

// Back from states 1 to 7 lands one state earlier. From state 8 it stays on 8, as the last entry
// of landedOn shows.
TEST_F(WizardFlowTest, BackFromEachStateShowsTheOneBeforeUntilTheOperationStarted)
{
    QList<int> landedOn;
    HeadlessPresenter presenter([&](WizardRun& run) {
        for (int state = 1; state < 9; ++state) {
            nextUntil(run, state);
            run.pages().currentPage().back();
            landedOn.append(run.pages().currentState());
        }
        run.pages().currentPage().next();
    });

    EXPECT_EQ(deleteAlice(), QVariant());

    // Back on the finished page cannot be pressed.
    EXPECT_EQ(landedOn, QList<int>({0, 1, 2, 3, 4, 5, 6, 8}));
}

// Closing the finished page's window ends the run with an empty result and without marking it
// cancelled.
TEST_F(WizardFlowTest, TheCloseBoxAfterTheOperationStartedEndsTheRunAsFinishDoes)
{
    HeadlessPresenter onFinished([](WizardRun& run) {
        nextUntil(run, 8);
        run.pages().currentPage().closeWindow();
    });
    EXPECT_EQ(deleteAlice(), QVariant());
    EXPECT_FALSE(lastRun->cancelled);

    // Closed while the engine works: the run ends when the engine is done, without the
    // finished page.
    engine->whileWorking = [](WizardRun& run, ProgressReporter&) { run.pages().currentPage().closeWindow(); };
    HeadlessPresenter whileWorking([](WizardRun& run) { nextUntil(run, 8); });
    EXPECT_EQ(deleteAlice(), QVariant());
    EXPECT_EQ(engine->singleRuns, 2);
    EXPECT_TRUE(lastRun->pages().hasEnded());
    EXPECT_FALSE(lastRun->pages().pageAt(8).isLoaded());
}

} // namespace
} // namespace talvo::objectcontrol::test
