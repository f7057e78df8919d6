/*
 * Tests the welcome page's pre-checks and its delayed start. WelcomeRun builds a run for either
 * one object, whose facts go into the run's own context, or several objects, one record each. It
 * places the welcome page first, with a RecordingPage after it marked as the boundary, and starts
 * the page list. The table test calls runPreChecks directly and compares the status text and the
 * buttons. The second test instead lets the held 500 ms delay timer fire, and shows that
 * cancelling before it fires stops the checks.
 */
#include "objectcontrol/wizard/WelcomePage.h"
#include "tests/objectcontrol/wizard/TestPages.h"
#include "tests/objectcontrol/wizard/WizardFixture.h"

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using K = WizardKeys;

// The facts a pre-check reads about one object; undeletable is stored under K::Undeletable.
struct ObjectFacts {
    const char* name;
    const char* alias;
    bool undeletable;
};

// Every object is placed on TALVO1, which is the system the expected status lines name.
void describe(WizardContext& object, const ObjectFacts& facts)
{
    object.set(K::SourceSystem, QStringLiteral("TALVO1"));
    object.set(K::ObjectName, QLatin1String(facts.name));
    object.set(K::Alias, QLatin1String(facts.alias));
    object.set(K::Undeletable, facts.undeletable);
}

// A run showing the welcome page, with one page after it.
struct WelcomeRun {
    // The run's second argument is true only for two or more objects. A single object's facts go
    // into the run's context. Several objects become records in the given order, which is the
    // order the status text names them in.
    WelcomeRun(enumWizardActions action, const QList<ObjectFacts>& objects) : run(action, objects.size() > 1)
    {
        if (objects.size() == 1) {
            describe(run.context, objects.first());
        } else {
            // Cleared first so the records are exactly the given objects, one per entry.
            run.objectRecords.clear();
            for (const ObjectFacts& facts : objects)
                describe(run.objectRecords.emplace_back(), facts);
        }
        // Added first, so start() loads the welcome page; the page after it is the boundary state.
        run.pages().addState(page, WizardSide::Source);
        run.pages().addState(std::make_shared<RecordingPage>(run, QStringLiteral("frmNext")), WizardSide::Source,
                             StateMark::Boundary);
        // Loading the welcome page arms its delay timer and leaves Next disabled until the checks
        // have run.
        run.pages().start();
    }

    WizardRun run;
    std::shared_ptr<WelcomePage> page = std::make_shared<WelcomePage>(run);
};

class WelcomePageTest : public WizardFixture {};

// An alias equal to esubscriber in any letter case refuses a move, and in the several-object move
// it ends the check: C, though undeletable, is never reported after B. A single undeletable object
// is refused as undeletable before the move rule is reported. Several deletes list every
// undeletable one, here B and D, then add the closing advice.
TEST_F(WelcomePageTest, PreChecksRefuseWhatMayNotBeRemovedAndStopAtTheFirstRefusalThatEndsThem)
{
    const QString header = QStringLiteral("Checking ability to %1 %2...\n  Successfully connected to TALVO1\n"
                                          "Retrieving properties from TALVO1\nEnsuring %2 can be deleted from TALVO1...\n");
    const QString notMoved = QStringLiteral(" can not be moved.  Please see the help file for more information.");
    const struct {
        const char* name;
        enumWizardActions action;
        QList<ObjectFacts> objects;
        QString status;
        bool nextEnabled;
    } cases[] = {
        {"undeletable object", actionDelete, {{"Example Administrator", "eadmin", true}},
         header.arg("delete", "Example Administrator") + "  Example Administrator can not be deleted.", false},
        {"example subscriber moved", actionmove, {{"Example Subscriber", "ESubscriber", false}},
         header.arg("move", "Example Subscriber") + "  Example Subscriber can be deleted.\nExample Subscriber" + notMoved,
         false},
        {"undeletable example subscriber moved", actionmove, {{"Example Subscriber", "esubscriber", true}},
         header.arg("move", "Example Subscriber") + "  Example Subscriber can not be deleted.", false},
        {"example subscriber deleted", actionDelete, {{"Example Subscriber", "esubscriber", false}},
         header.arg("delete", "Example Subscriber") + "  Example Subscriber can be deleted.", true},
        {"several deleted, two undeletable", actionDelete,
         {{"A", "a", false}, {"B", "b", true}, {"C", "c", false}, {"D", "d", true}, {"E", "e", false}},
         "B can not be deleted.\nD can not be deleted.\n\nOne or more selected subscribers cannot be deleted,\n"
         "please remove these subscribers from your selection\nand try again.",
         false},
        {"several moved, the example subscriber ends the check", actionmove,
         {{"A", "a", false}, {"B", "esubscriber", false}, {"C", "c", true}, {"D", "d", false}}, "\nB" + notMoved,
         false},
        {"several moved, an undeletable one before the example subscriber", actionmove,
         {{"A", "a", true}, {"B", "ESUBSCRIBER", false}, {"C", "c", true}}, "A can not be deleted.\n\nB" + notMoved,
         false},
        {"several moved, all fit", actionmove, {{"A", "a", false}, {"B", "b", false}},
         "All selected subscribers appear to be capable of being moved.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh run per case, so no status, timer or button state carries over between cases.
        WelcomeRun welcome(c.action, c.objects);
        EXPECT_FALSE(welcome.page->buttons().next);

        welcome.page->runPreChecks();

        EXPECT_EQ(welcome.page->status().toStdString(), c.status.toStdString());
        EXPECT_EQ(welcome.page->buttons().next, c.nextEnabled);
        // Back stays disabled in every case, since the welcome page is the first state.
        EXPECT_FALSE(welcome.page->buttons().back);
    }
}

TEST_F(WelcomePageTest, ChecksRunOnceHalfASecondAfterLoadingAndNotAfterCancel)
{
    WelcomeRun welcome(actionDelete, {{"Alice Smith", "asmith", false}});
    EXPECT_EQ(welcome.page->caption(), QStringLiteral("Delete Object Wizard"));
    EXPECT_EQ(welcome.page->welcomeText(), QStringLiteral("Welcome to the Delete Object Wizard"));
    // Right after loading, the timer is armed for 500 ms and nothing has been checked yet.
    platform::DelayTimer& timer = welcome.page->timerInitialDelay();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 500);
    EXPECT_TRUE(welcome.page->status().isEmpty());

    // Firing the held timers reports exactly one, and only that firing fills the status.
    EXPECT_EQ(platform::DelayTimer::fireHeld(), 1);
    const QString checked = welcome.page->status();
    EXPECT_FALSE(checked.isEmpty());
    // Next then Back returns to the welcome page, and the following checks show the status is
    // unchanged and the timer is not re-armed, so the checks do not run again on the return.
    welcome.page->next();
    welcome.run.pages().currentPage().back();

    EXPECT_EQ(welcome.page->status(), checked);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(platform::DelayTimer::fireHeld(), 0);
    EXPECT_TRUE(welcome.page->buttons().next);

    // A second run cancelled before its timer fires: the timer stops, nothing is left to fire, no
    // checks ran, and the run is marked cancelled.
    WelcomeRun cancelled(actionDelete, {{"Alice Smith", "asmith", false}});
    cancelled.page->cancel();
    EXPECT_FALSE(cancelled.page->timerInitialDelay().isActive());
    EXPECT_EQ(platform::DelayTimer::fireHeld(), 0);
    EXPECT_TRUE(cancelled.page->status().isEmpty());
    EXPECT_TRUE(cancelled.run.cancelled);
}

} // namespace
} // namespace talvo::objectcontrol::test
