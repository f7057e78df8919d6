/*
 * Tests the finished page's caption, body, summary and buttons for deletes and moves of one or
 * several objects. It also tests that both Finish and the close box end the run without cancelling
 * it. `FinishedRun` fills a context with the source and destination names and a fixed set of
 * decisions. It puts a recording progress page at state 0, marked as the boundary, then the
 * finished page at state 1, and marks the operation as started. `show` starts the list and steps
 * onto the finished page, so the summary is built from whatever the test's `arrange` changed
 * before that.
 */
#include "objectcontrol/wizard/FinishedPage.h"
#include "tests/objectcontrol/wizard/TestPages.h"
#include "tests/objectcontrol/wizard/WizardFixture.h"

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using K = WizardKeys;

// A run that has reached its finished page.
struct FinishedRun {
    // A run with more than one object is built as a multi-object run.
    FinishedRun(enumWizardActions action, int objects, qint32 objectType) : run(action, objects > 1)
    {
        WizardContext& context = run.context;
        context.set(K::SourceSystem, QStringLiteral("TALVO1"));
        context.set(K::DestinationSystem, QStringLiteral("TALVO2"));
        context.set(K::ObjectName, QStringLiteral("Sales"));
        context.set(K::ObjectIdType, objectType);
        if (objects > 1) {
            // Each record holds only the source system and the object type. The name and decisions
            // stay in the run's context.
            run.objectRecords.clear();
            for (int i = 0; i < objects; ++i) {
                WizardContext& record = run.objectRecords.emplace_back();
                record.set(K::SourceSystem, QStringLiteral("TALVO1"));
                record.set(K::ObjectIdType, objectType);
            }
        }
        // Each decision is filed under its context key. The summary lines the tests expect come
        // from these entries.
        const std::pair<const ContextKey<classTVC>&, classTVC> decisions[] = {
            {K::SourceSystem_Owner, decisionOf(actionNoAction, QStringLiteral("Bob Jones"), 1)},
            {K::SourceSystem_Recipient, decisionOf(actionNoAction, QStringLiteral("Sales Team"), 2)},
            {K::SourceSystem_CallerInput, decisionOf(actionIgnoreKey)},
            {K::SourceSystem_AfterMessage, decisionOf(actionHangup)},
            {K::SourceSystem_AfterGreeting, decisionOf(actionTakeMessage)},
            {K::SourceSystem_SubscriberExit, decisionOf(actionHangup)},
            {K::SourceSystem_DirectoryHandler, decisionOf(actionHangup)},
            {K::DestinationSystem_SubscriberExit, decisionOf(actionHangup)},
            {K::DestinationSystem_Schedule, decisionOf(actionUseExistingSchedule, QStringLiteral("All Hours"), 94)},
            {K::DestinationSystem_CallerInput, decisionOf(actionIgnoreKey)},
        };
        for (const auto& [key, decision] : decisions)
            context.set(key, decision);
        run.pages().addState(std::make_shared<RecordingPage>(run, QStringLiteral("frmTVCProgress")),
                             WizardSide::Destination, StateMark::Boundary);
        run.pages().addState(page, WizardSide::Destination);
        // Marks the operation as started, as it would be once the progress page ran.
        run.operationStarted = true;
    }

    void show()
    {
        run.pages().start();
        // `start` shows the progress page at state 0, and `nextState` moves to the finished page
        // at state 1.
        run.pages().nextState();
    }

    WizardRun run;
    // A default member initializer runs before the constructor body, so `page` already exists when
    // the constructor adds it as a state.
    std::shared_ptr<FinishedPage> page = std::make_shared<FinishedPage>(run);
};

class FinishedPageTest : public WizardFixture {};

TEST_F(FinishedPageTest, SumsUpTheDecisionsOfTheRunThatFinished)
{
    // The summary must match character for character, including the trailing space after "Take
    // Message".
    const QString handlerLines = QStringLiteral("\tChanged caller input keys action  -- Ignore Key\n"
                                                "\tChanged after message action  -- Hangup\n"
                                                "\tChanged after greeting action  -- Take Message \n"
                                                "\tChange subscriber exit action  -- Hangup\n"
                                                "\tChange directory handler exit action  -- Hangup\n");
    // By the cases, owner and recipient lines appear only for subscribers: the call handler delete
    // lacks them, but the subscriber delete has them.
    const QString ownerLines = QStringLiteral("\tChanged owner  Bob Jones\n\tChanged recipient  Sales Team\n");
    const QString destinationLines = QStringLiteral("Destination System Changes\n"
                                                    "\tChanged caller input keys action  -- Ignore Key\n"
                                                    "\tChanged schedule -- Use Existing Schedule All Hours\n"
                                                    "\tChange subscriber exit action  -- Hangup\n");
    // `arrange`, when set, changes the run after it is built and before the page is shown.
    const struct {
        const char* name;
        enumWizardActions action;
        int objects;
        qint32 type;
        std::function<void(WizardRun&)> arrange;
        const char* caption;
        const char* body;
        QString summary;
    } cases[] = {
        {"a call handler deleted", actionDelete, 1, objecttypeCallHandler, {}, "Delete Object Wizard Finished",
         "The object has been deleted and the following changes were made.",
         "Deleted object Sales from TALVO1\nSource System Changes\n" + handlerLines},
        {"a subscriber moved", actionmove, 1, objecttypeSubscriber, {}, "Move Object Wizard Finished",
         "The object has been moved and the following changes were made.",
         "Moved object Sales from TALVO1 to TALVO2\nSource System Changes\n" + ownerLines + handlerLines
             + destinationLines},
        {"three subscribers moved", actionmove, 3, objecttypeSubscriber, {}, "Move Object Wizard Finished",
         "The objects have been moved and the following changes were made.",
         "Moved  3 objects from TALVO1 to TALVO2\nSource System Changes\n" + ownerLines + handlerLines
             + destinationLines},
        {"five deleted, cancelled after two", actionDelete, 5, objecttypeSubscriber,
         [](WizardRun& run) {
             run.cancelled = true;
             // The headline counts `processedObjects` (2), not the 5 records, and a delete adds no
             // destination lines.
             run.processedObjects = 2;
         },
         "Delete Object Wizard Finished", "The objects have been deleted and the following changes were made.",
         "Deleted  2 objects from TALVO1\nSource System Changes\n" + ownerLines + handlerLines},
        {"stopped by a failure", actionDelete, 1, objecttypeCallHandler,
         [](WizardRun& run) { run.operationFailure = QStringLiteral("The server refused the delete."); },
         "Delete Object Wizard Finished",
         "The operation stopped on a failure.  The changes made before it are listed below.",
         "Deleted object Sales from TALVO1\nThe operation stopped before its end: The server refused the delete.\n"
         "Source System Changes\n"
             + handlerLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FinishedRun finished(c.action, c.objects, c.type);
        if (c.arrange)
            c.arrange(finished.run);
        finished.show();
        EXPECT_EQ(finished.page->caption().toStdString(), c.caption);
        EXPECT_EQ(finished.page->bodyText().toStdString(), c.body);
        EXPECT_EQ(finished.page->summary().toStdString(), c.summary.toStdString());
        // Only Next and Help are enabled on the finished page.
        EXPECT_EQ(finished.page->buttons(), (WizardPage::Buttons{.back = false, .next = true, .cancel = false, .help = true}));
    }
}

TEST_F(FinishedPageTest, FinishAndTheCloseBoxEndTheRunAsFinished)
{
    FinishedRun byFinish(actionDelete, 1, objecttypeCallHandler);
    byFinish.show();
    byFinish.page->next();
    EXPECT_TRUE(byFinish.run.pages().hasEnded());
    EXPECT_FALSE(byFinish.run.cancelled);

    FinishedRun byCloseBox(actionDelete, 1, objecttypeCallHandler);
    byCloseBox.show();
    // With the operation started, the finished page's close box still ends the run, and not as
    // cancelled. PageListTest shows a plain page ignoring the close box in that state.
    byCloseBox.page->closeWindow();
    EXPECT_TRUE(byCloseBox.run.pages().hasEnded());
    EXPECT_FALSE(byCloseBox.run.cancelled);
}

} // namespace
} // namespace talvo::objectcontrol::test
