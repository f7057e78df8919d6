/*
 * Tests the class of service and schedule lists that a move wizard shows for its destination
 * server. MoveToDestination builds the destination half of a run and steps it to a state through
 * each page's own next and back. The tests read each list's entries, chosen entry, texts and note,
 * then call next and check the decision filed in the run's context. A table test checks the
 * preselection rule on its own. Counting the reading routines in the fixture's new log text shows
 * that going back keeps a list, while a new destination server reads it again.
 */
#include "objectcontrol/pages/DestinationListPage.h"
#include "objectcontrol/pages/ObjectChoicePages.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "tests/objectcontrol/pages/PagesFixture.h"
#include "tests/objectcontrol/wizard/TestPages.h"

#include <QSignalSpy>

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using K = WizardKeys;

// A second destination server, distinct from the talvo2 that the fixture's move uses, for cases
// that need other data.
const QString talvo3 = QStringLiteral("TALVO3");

// Keeps the order and any duplicates, so one expectation checks the whole list as shown.
QStringList namesOf(const DestinationListPage& page)
{
    QStringList names;
    for (const ListEntry& entry : page.entries())
        names.append(entry.name);
    return names;
}

TEST(PreselectionTest, TheLastDefaultSubscriberInAnyCaseElseTheFirst)
{
    // Each case gives a rule, the list's names and the index that preselectedEntry must return.
    // The first case shows that a name which only begins with the phrase still counts and that the
    // later match wins. Case is ignored, but "DefaultSubscriber" without the blank does not match,
    // so the rule falls back to index 0. An empty list gives -1, and the First rule ignores names.
    const struct {
        Preselection rule;
        QStringList names;
        int expected;
    } cases[] = {
        {Preselection::LastDefaultSubscriber, {"Default Subscriber", "Default Subscriber COS", "Sales"}, 1},
        {Preselection::LastDefaultSubscriber, {"Alpha", "DEFAULT SUBSCRIBER"}, 1},
        {Preselection::LastDefaultSubscriber, {"Alpha", "DefaultSubscriber"}, 0},
        {Preselection::LastDefaultSubscriber, {}, -1},
        {Preselection::First, {"Weekdays", "Default Subscriber"}, 0},
    };
    for (const auto& c : cases) {
        // Labels a failure with the case's names, since every case runs in one test.
        SCOPED_TRACE(c.names.join(", ").toStdString());
        EXPECT_EQ(preselectedEntry(c.rule, c.names), c.expected);
    }
}

// The destination side of a move: the destination page, the boundary, the class of
// service, the schedule and the progress page, with the destination server given.
struct MoveToDestination {
    // Adds the states in a fixed order: 0 destination, 1 boundary, 2 class of service, 3 schedules
    // and 4 progress. cosState and scheduleState depend on that order. The boundary page closes
    // the source side, and the two lists follow on the destination side.
    MoveToDestination(const QString& server, const db::Connection& connection)
    {
        setDestination(server, connection);
        PageList& pages = run.pages();
        pages.addState(destinationPage, WizardSide::Source);
        pages.addState(std::make_shared<RecordingPage>(run, "frmTransition"), WizardSide::Source, StateMark::Boundary);
        pages.addState(cos, WizardSide::Destination);
        pages.addState(schedules, WizardSide::Destination);
        pages.addState(std::make_shared<RecordingPage>(run, "frmProgress"), WizardSide::Destination);
    }

    // Writes the server name into the context and replaces the run's destination connection. A
    // test calls it again while the run is on the destination page to switch servers.
    void setDestination(const QString& server, const db::Connection& connection)
    {
        run.context.set(K::DestinationSystem, server);
        run.destinationConnection = connection;
    }

    // Starts the run when it has not started, then goes forward or back to the state.
    void showState(int state)
    {
        PageList& pages = run.pages();
        if (!pages.hasStarted())
            pages.start();
        // Moves forward one next at a time, so each page in between runs its own next and files
        // its choice as a user's click would.
        while (pages.currentState() < state)
            pages.currentPage().next();
        // Going back runs each page's back, which the back test relies on to show that a list
        // keeps its choice.
        while (pages.currentState() > state)
            pages.currentPage().back();
    }

    // Members initialise in declaration order, so run exists before the page factories below
    // receive it.
    WizardRun run{actionmove, false};
    std::shared_ptr<RecordingPage> destinationPage = std::make_shared<RecordingPage>(run, "frmDestination");
    std::shared_ptr<DestinationListPage> cos = makeClassOfServicePage(run);
    std::shared_ptr<DestinationListPage> schedules = makeSchedulePage(run);

    // State indexes as added in the constructor: class of service at 2 and schedules at 3.
    static constexpr int cosState = 2;
    static constexpr int scheduleState = 3;
};

class DestinationListPageTest : public PagesFixture {
protected:
    // Counts each "Entering [" line for the routine in the new log text, so one count equals one
    // read of a list. The routine is passed without its opening bracket, for example
    // "frmCOS]populateCOS".
    int readsLogged(const char* routine) const
    {
        return static_cast<int>(newLogText().count(QStringLiteral("Entering [") + QLatin1String(routine)));
    }

    // The move under test targets talvo2 through the fixture's destination connection.
    MoveToDestination move{talvo2, destination};
};

TEST_F(DestinationListPageTest, TheClassOfServiceIsTheLastDefaultSubscriberAndTheScheduleTheFirst)
{
    // The spy starts before any showing, so it counts the schedule page's focus request once that
    // page is shown after the class of service next.
    QSignalSpy focusOnNext(move.schedules.get(), &WizardPage::nextFocusRequested);
    move.showState(MoveToDestination::cosState);

    const DestinationListPage& cos = *move.cos;
    EXPECT_EQ(namesOf(cos), QStringList({"Default Administrator", "Default Subscriber",
                                         "Default Subscriber Night Shift", "Sales Staff", "Sales Staff"}));
    // Entries 1 and 2 both begin with "Default Subscriber", and the later one, "Night Shift" at
    // index 2, is preselected.
    EXPECT_EQ(cos.chosenEntry(), 2);
    EXPECT_TRUE(cos.buttons().next);
    EXPECT_EQ(cos.caption(), "Move Object Wizard");
    EXPECT_EQ(cos.title(), "Destination System: TALVO2 - Class of Service");
    EXPECT_TRUE(cos.listNote().isEmpty());

    // Next files the choice as a decision to use the existing class of service, with the id of the
    // alias nightshift on talvo2.
    move.cos->next();
    expectDecision(move.run.context.value(K::DestinationSystem_COS),
                   decisionOf(actionUseExistingCOS, "Default Subscriber Night Shift", objecttypeCOS,
                              idOf(talvo2, ObjectKind::ClassOfService, "nightshift")));

    EXPECT_EQ(move.schedules->title(), "Destination System: TALVO2 - Schedules");
    // The schedule list follows the First rule, so its entry 0, "All Hours", is preselected.
    EXPECT_EQ(move.schedules->chosenEntry(), 0);
    EXPECT_EQ(focusOnNext.count(), 1);
    move.schedules->next();
    expectDecision(move.run.context.value(K::DestinationSystem_Schedule),
                   decisionOf(actionUseExistingSchedule, "All Hours", objecttypeSchedule,
                              idOf(talvo2, ObjectKind::Schedule, "All Hours")));
}

// Entries 3 and 4 share the name "Sales Staff", so the filed id must come from the chosen entry
// and not from a lookup by name.
TEST_F(DestinationListPageTest, EachOfTwoEntriesOfOneNameFilesItsOwnId)
{
    move.showState(MoveToDestination::cosState);
    QStringList chosenIds;
    for (int entry : {3, 4}) {
        move.cos->chooseEntry(entry);
        move.cos->next();
        chosenIds.append(move.run.context.value(K::DestinationSystem_COS).strObjectId);
        // Returns from the schedule state to the class of service for the second entry.
        move.showState(MoveToDestination::cosState);
    }
    // Each filed id must equal the id that the chosen entry itself carries.
    EXPECT_EQ(chosenIds, QStringList({move.cos->entries().at(3).objectId, move.cos->entries().at(4).objectId}));
    // Both sides are sorted because the test does not fix which alias sits at 3 and which at 4.
    chosenIds.sort();
    QStringList salesStaff{idOf(talvo2, ObjectKind::ClassOfService, "salesstaff"),
                           idOf(talvo2, ObjectKind::ClassOfService, "salesstaffnew")};
    salesStaff.sort();
    EXPECT_EQ(chosenIds, salesStaff);
}

TEST_F(DestinationListPageTest, AListWithoutEntriesKeepsNextDisabledAndFilesNothing)
{
    // A talvo3 connection with every schedule row deleted, so only its schedule list comes back
    // empty.
    db::Connection emptied = connectTo(talvo3);
    emptied.execute("DELETE FROM Schedule");
    const struct {
        const char* what;
        db::Connection connection;
        int state;
        // A reference to the WizardKeys constant, which outlives the cases array.
        const ContextKey<classTVC>& key;
        const char* note;
        const char* routine;
    } cases[] = {
        {"a destination without schedules", emptied, MoveToDestination::scheduleState, K::DestinationSystem_Schedule,
         "No schedule could be read from the destination system.", "[frmSchedules]populateSchedules"},
        {"a list that cannot be read", db::Connection(), MoveToDestination::cosState, K::DestinationSystem_COS,
         "No class of service could be read from the destination system.", "[frmCOS]populateCOS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh run per case, so nothing filed or shown in one case carries into the next.
        MoveToDestination other(talvo3, c.connection);
        other.showState(c.state);
        WizardPage& page = other.run.pages().currentPage();
        // The cast holds because states 2 and 3 are both DestinationListPage objects.
        const auto& list = static_cast<const DestinationListPage&>(page);

        EXPECT_TRUE(list.entries().isEmpty());
        EXPECT_EQ(list.chosenEntry(), -1);
        EXPECT_FALSE(page.buttons().next);
        EXPECT_EQ(list.listNote(), c.note);
        EXPECT_TRUE(newLogText().contains(c.routine));

        // On an empty list next leaves the run in the same state, and the context gains no
        // decision.
        page.next();
        EXPECT_EQ(other.run.pages().currentState(), c.state);
        EXPECT_FALSE(other.run.context.holds(c.key));
    }
}

TEST_F(DestinationListPageTest, BackKeepsTheChoiceAndAnotherDestinationSetsThePagesUpAfresh)
{
    move.showState(MoveToDestination::cosState);
    // Entry 0 is "Default Administrator". Going forward files it, and coming back must keep it
    // chosen without reading the list again.
    move.cos->chooseEntry(0);
    move.showState(MoveToDestination::scheduleState);
    move.showState(MoveToDestination::cosState);

    EXPECT_EQ(move.cos->chosenEntry(), 0);
    EXPECT_EQ(readsLogged("frmCOS]populateCOS"), 1);
    EXPECT_EQ(move.run.context.value(K::DestinationSystem_COS).strName, "Default Administrator");

    // Back to the destination page, which takes another server.
    move.showState(0);
    // The run is back on the destination page, at state 0, when the server changes, as a user
    // would change it.
    move.setDestination(talvo3, connectTo(talvo3));
    move.showState(MoveToDestination::cosState);
    // Showing the class of service for the new server drops the decision filed for talvo2.
    EXPECT_FALSE(move.run.context.holds(K::DestinationSystem_COS));
    // Going forward runs the class of service page's next, which files talvo3's preselection. Its
    // two entries make index 1, "Default Subscriber", the last match.
    move.showState(MoveToDestination::scheduleState);

    EXPECT_EQ(move.cos->title(), "Destination System: TALVO3 - Class of Service");
    EXPECT_EQ(namesOf(*move.cos), QStringList({"Default Administrator", "Default Subscriber"}));
    const classTVC chosenCos = move.run.context.value(K::DestinationSystem_COS);
    EXPECT_EQ(chosenCos.strName, "Default Subscriber");
    EXPECT_EQ(chosenCos.strObjectId, idOf(talvo3, ObjectKind::ClassOfService, "defaultsubscriber"));
    EXPECT_EQ(move.schedules->decision().strObjectId, idOf(talvo3, ObjectKind::Schedule, "All Hours"));
    // Two reads, one at the first showing for talvo2 and one after the switch to talvo3.
    EXPECT_EQ(readsLogged("frmSchedules]populateSchedules"), 2);
}

} // namespace
} // namespace talvo::objectcontrol::test
