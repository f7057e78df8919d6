/*
 * Drives the delete wizard end to end through TalvoObjectControl's executeWizard and
 * executeWizardMultiple, with a HeadlessPresenter callback playing the administrator.
 * administrator() builds that callback: it keeps the run, steps it with answerDeleteWizard and,
 * once the finished page is current, stores the progress and finished pages in fixture fields
 * before the test's own check runs. Server behaviour is steered through ServerControls and a
 * static EventPump hook. Results are read after the call returns: the control's counters and
 * reports, the demo server's holdings, the log text and the message boxes shown.
 */
#include "common/splash/frmSplash.h"
#include "objectcontrol/interface/ControlGlobals.h"
#include "platform/EventPump.h"
#include "platform/xml/XmlDocument.h"
#include "tests/objectcontrol/delete/DeleteFixture.h"
#include "tests/objectcontrol/wizard/WindowControls.h"
#include "tests/rostavia/mainwindow/Screenshot.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using server::demo::directoryId;

// Gives the directory id of a TALVO1 subscriber; executeWizard receives it beside the object id.
QString talvo1DirectoryId(const char* alias)
{
    return directoryId(QStringLiteral("TALVO1"), ObjectKind::Subscriber, QLatin1String(alias));
}

// The delete wizard through the control, as the host starts it, with the pages shown
// headlessly.
class DeleteWizardTest : public DeleteFixture {
protected:
    DeleteWizardTest()
    {
        // Puts the report style sheets in the fixture folder, because the control looks for them
        // beside itself when it builds formatted reports.
        copyReportStyleSheets(QDir(folder.path()));
    }

    // The EventPump hook is static and some tests set it, so it is cleared here to keep it from
    // firing in later tests.
    ~DeleteWizardTest() override { platform::EventPump::setHook({}); }

    // The administrator steps to the progress page, where the decisions are filed, starts
    // the delete and, once the test has looked at the finished page, presses Finish.
    std::function<void(WizardRun&)> administrator(std::function<void(WizardRun&)> atFinish = {})
    {
        // atFinish is captured by copy, so the returned callback stays valid after administrator()
        // returns; the inner lambda below captures by reference, which works only because
        // answerDeleteWizard calls it before this callback returns.
        return [this, atFinish](WizardRun& run) {
            // Kept so the test can read the run's counts, failures and per-object records after
            // the wizard call returns.
            lastRun = &run;
            answerDeleteWizard(run, {}, [&](WizardRun&) {
                const PageList& pages = run.pages();
                // The progress page is the second-to-last state, the same index answerDeleteWizard
                // steps to before it starts the delete; the current page at this point is the
                // finished page. qobject_cast gives null if a page has another type.
                progress = qobject_cast<ProgressPage*>(&pages.pageAt(pages.stateCount() - 2));
                finished = qobject_cast<FinishedPage*>(&pages.currentPage());
                if (atFinish)
                    atFinish(run);
            });
        };
    }

    QVariant deleteSubscriber(const char* alias)
    {
        // Deletes one subscriber, passing its object id with its directory id; the QVariant
        // returned is the wizard's result.
        return control.executeWizard(actionDelete, talvo1, talvo1Id(ObjectKind::Subscriber, alias),
                                     objecttypeSubscriber, talvo1DirectoryId(alias));
    }

    QVariant deleteSubscribers(const QList<const char*>& aliases)
    {
        QStringList ids;
        QStringList directoryIds;
        for (const char* alias : aliases) {
            ids.append(talvo1Id(ObjectKind::Subscriber, alias));
            directoryIds.append(talvo1DirectoryId(alias));
        }
        // Passes one type entry of 1 per id, so the types list is as long as the ids and directory
        // ids lists.
        return control.executeWizardMultiple(actionDelete, talvo1, ids, QList<qint32>(ids.size(), 1), directoryIds);
    }

    // How many subscriber removals TALVO1 was asked for.
    static int removalsAsked()
    {
        // Counts the sp_DeleteSubscriber calls made so far, failed ones included, so the count
        // rises by one at each removal asked.
        return static_cast<int>(proceduresCalled().count(QStringLiteral("sp_DeleteSubscriber")));
    }

    // The second subscriber's removal of a run fails, the others work.
    static void failSecondRemoval()
    {
        // On each pump, the error is armed only while exactly one removal has been asked. For
        // dfox, gking, clee: the first call runs with the error cleared, the count becomes 1 and
        // the error is armed, gking's removal raises 50000, the count becomes 2 and the next pump
        // clears it, so clee's removal works.
        platform::EventPump::setHook([] {
            server::ServerControls::forServer(QStringLiteral("TALVO1"))
                .setRaisesError(QStringLiteral("sp_DeleteSubscriber"),
                                removalsAsked() == 1 ? std::optional<int>(50000) : std::nullopt);
        });
    }

    QStringList messagesShown()
    {
        QStringList texts;
        // takeShown drains the recorded requests, so each call returns only the messages shown
        // since the previous one.
        for (const platform::MessageBoxRequest& request : platform::MessageBoxService::takeShown())
            texts.append(request.text);
        return texts;
    }

    TalvoObjectControl control;
    WizardRun* lastRun = nullptr;
    ProgressPage* progress = nullptr;
    FinishedPage* finished = nullptr;
};

TEST_F(DeleteWizardTest, TheStartReadsTheObjectFromItsServerAndBuildsItsPageList)
{
    const QString alice = talvo1Id(ObjectKind::Subscriber, "asmith");
    const QString sales = talvo1Id(ObjectKind::CallHandler, "salesch");
    const struct {
        const char* name;
        // Shown by the subscriber case: it passes bjones's id with asmith's directory id, and
        // asmith's id is what lands in the context.
        QString passedId; // a subscriber is found by its directory id, whatever id comes with it
        enumObjectType type;
        QString directoryId;
        QString storedId;
        const char* objectName;
        const char* extension;
        int states;
        int boundary;
    } cases[] = {
        {"subscriber", talvo1Id(ObjectKind::Subscriber, "bjones"), objecttypeSubscriber, talvo1DirectoryId("asmith"),
         alice, "Alice Smith", "1001", 9, 8},
        {"call handler given without braces", sales.mid(1, 36), objecttypeCallHandler, {}, sales, "Sales", "500", 8,
         7},
    };
    for (const auto& c : cases) {
        // Names the case in any failure message, since the same checks run for both cases.
        SCOPED_TRACE(c.name);
        WizardContext keys;
        QList<int> statesAndBoundary;
        // The callback copies the context and the page counts, then cancels on the first page, so
        // nothing is deleted and executeWizard returns canceled.
        HeadlessPresenter presenter([&](WizardRun& run) {
            keys = run.context;
            statesAndBoundary = {run.pages().stateCount(), run.pages().boundaryState()};
            run.pages().currentPage().cancel();
        });

        // The call handler case passes its id as mid(1, 36), the id without its outer braces, yet
        // stores it back in braced form, as storedId shows.
        EXPECT_EQ(control.executeWizard(actionDelete, talvo1, c.passedId, c.type, c.directoryId).toString(),
                  _TalvoObjectControl::canceled);

        // A subscriber's page list has one state more than a call handler's: 9 with boundary 8
        // against 8 with boundary 7.
        EXPECT_EQ(statesAndBoundary, QList<int>({c.states, c.boundary}));
        EXPECT_EQ(keys.value(K::ObjectId), c.storedId);
        EXPECT_EQ(keys.value(K::ObjectIdType), c.type);
        EXPECT_EQ(keys.value(K::ObjectName), QLatin1String(c.objectName));
        EXPECT_EQ(keys.value(K::DTMFAccessID).toString(), QLatin1String(c.extension));
        EXPECT_EQ(keys.value(K::DialingDomainName), QStringLiteral("East"));
        EXPECT_EQ(keys.value(K::SourceSystem), talvo1);
        EXPECT_TRUE(keys.holds(K::Undeletable));
        // Only a subscriber start fills SubscriberPCHObjectId.
        EXPECT_EQ(keys.holds(K::SubscriberPCHObjectId), c.type == objecttypeSubscriber);
    }
}

TEST_F(DeleteWizardTest, ASubscriberThatIsNotOnTheServerCancelsTheStartWithoutAPage)
{
    bool shown = false;
    // Set only if a page is ever presented; the test expects it never to be.
    HeadlessPresenter presenter([&](WizardRun& run) {
        shown = true;
        run.pages().currentPage().cancel();
    });
    const QString missing = QStringLiteral("{0A1B2C3D-0000-1111-2222-333344445555}");

    // The single start asks for a subscriber by a directory id that matches none.
    EXPECT_EQ(control.executeWizard(actionDelete, talvo1, missing, objecttypeSubscriber, QString(32, QLatin1Char('0')))
                  .toString(),
              _TalvoObjectControl::canceled);
    // The multiple start has one unknown alias between two known ones and is cancelled as a whole.
    EXPECT_EQ(deleteSubscribers({"dfox", "nobody", "clee"}).toString(), _TalvoObjectControl::canceled);

    EXPECT_FALSE(shown);
    EXPECT_TRUE(messagesShown().isEmpty());
    const QString log = newLogText();
    // The missing subscriber is not logged as an error from mdlDeleteObject; the line checked next
    // names both its ids instead.
    for (const QString& line : log.split(QLatin1Char('\n')))
        EXPECT_FALSE(line.contains(QStringLiteral("[mdlDeleteObject]")) && line.contains(QStringLiteral("Err.Number")))
            << line.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Subscriber ") + talvo1Id(ObjectKind::Subscriber, "nobody")
                             + QStringLiteral(" with the directory id ") + talvo1DirectoryId("nobody")));
    // dfox comes before nobody in the list and is still held, so the multiple run is cancelled
    // before any removal is asked.
    EXPECT_TRUE(holds(ObjectKind::Subscriber, "dfox"));
    EXPECT_FALSE(splash().isVisible());
    EXPECT_FALSE(controlGlobals().fWizardRunning);
}

TEST_F(DeleteWizardTest, AServerWhoseDatabaseCannotBeOpenedEndsTheStartWithAMessage)
{
    bool shown = false;
    HeadlessPresenter presenter([&](WizardRun&) { shown = true; });
    const QString someone = talvo1Id(ObjectKind::Subscriber, "dfox");

    // TALVO9's database cannot be opened; the single and the multiple start each end with the same
    // message and return canceled before any page is shown.
    EXPECT_EQ(control.executeWizard(actionDelete, talvo9, someone, objecttypeSubscriber).toString(),
              _TalvoObjectControl::canceled);
    EXPECT_EQ(control.executeWizardMultiple(actionDelete, talvo9, {someone}, {1}).toString(),
              _TalvoObjectControl::canceled);
    const QString unreachable = QStringLiteral("Error connecting to TALVO9.  Nothing was deleted.");
    EXPECT_EQ(messagesShown(), QStringList({unreachable, unreachable}));

    EXPECT_FALSE(shown);
    EXPECT_TRUE(holds(ObjectKind::Subscriber, "dfox"));
    EXPECT_FALSE(splash().isVisible());
    EXPECT_FALSE(controlGlobals().fWizardRunning);
}

TEST_F(DeleteWizardTest, ASubscribersDeleteEndsOnTheFinishedPageWithItsReport)
{
    QString body;
    HeadlessPresenter presenter(administrator([&](WizardRun&) { body = finished->bodyText(); }));

    // A completed delete returns an empty QVariant, not the canceled value.
    EXPECT_EQ(deleteSubscriber("asmith"), QVariant());

    EXPECT_FALSE(holds(ObjectKind::Subscriber, "asmith"));
    EXPECT_EQ(body, QStringLiteral("The object has been deleted and the following changes were made."));
    EXPECT_EQ(control.FailedCount(), 0);
    const QString report = control.getFormattedReport().toString();
    EXPECT_TRUE(report.contains(QStringLiteral("Alice Smith")));
    EXPECT_FALSE(report.contains(QStringLiteral("Failed:")));
}

TEST_F(DeleteWizardTest, AFailedDeleteIsCountedShownOnTheFinishedPageAndInTheReport)
{
    // Every sp_DeleteSubscriber on TALVO1 raises error 50000 until the controls are reset.
    server::ServerControls::forServer(talvo1).setRaisesError(QStringLiteral("sp_DeleteSubscriber"), 50000);
    QString body;
    QString summary;
    HeadlessPresenter presenter(administrator([&](WizardRun&) {
        body = finished->bodyText();
        summary = finished->summary();
    }));

    EXPECT_EQ(deleteSubscriber("asmith"), QVariant());

    // The subscriber is still held, since its removal raised the error.
    EXPECT_TRUE(holds(ObjectKind::Subscriber, "asmith"));
    EXPECT_EQ(control.FailedCount(), 1);
    EXPECT_EQ(body, QStringLiteral("One or more objects could not be processed; they are listed below with the reason."));
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Not processed: Alice Smith (asmith): The removal of the object failed: ")))
        << summary.toStdString();
    // One newline means two lines: the Not processed line and the next, with no line for a delete
    // carried out.
    EXPECT_EQ(summary.count(QLatin1Char('\n')), 1) << "nothing was carried out";
    EXPECT_TRUE(control.getFormattedReport().toString().contains(QStringLiteral("Failed: The removal of the object")));

    // The next run starts with nothing failed.
    server::ServerControls::forServer(talvo1).reset();
    // A fresh presenter for the second run, after the reset has cleared the raised error.
    HeadlessPresenter again(administrator());
    EXPECT_EQ(deleteSubscriber("dfox"), QVariant());
    // FailedCount is back to 0, so it counts the latest run only.
    EXPECT_EQ(control.FailedCount(), 0);
}

// The removal is committed and the directory never answers: the subscriber is deleted,
// counted as such, and the finished page and the report say so with a warning.
TEST_F(DeleteWizardTest, ADeleteTheDirectoryDoesNotConfirmIsDoneWithAWarning)
{
    // Scripts the next directory sync to give no result at all; the wizard waits out its time,
    // which the fixture's clock records as 10000 slept.
    server::KvSqlChangeWriter::forServer(talvo1).scriptNext({server::SyncOutcome::never()});
    QString body;
    QString changesMade;
    int warningLines = 0;
    int horizontalScroll = -1;
    HeadlessPresenter presenter(administrator([&](WizardRun&) {
        body = finished->bodyText();
        const auto window = shownWindowOf(*finished);
        const auto& box = test::control<QPlainTextEdit>(*window, "txtChangesMade");
        changesMade = box.toPlainText();
        // Block 1 of the box is the warning line; more than one layout line shows that it wraps.
        warningLines = box.document()->findBlockByNumber(1).layout()->lineCount();
        horizontalScroll = box.horizontalScrollBar()->maximum();
        EXPECT_TRUE(rostavia::test::saveScreenshot(*window, QStringLiteral("delete_finished_with_warning")));
    }));

    EXPECT_EQ(deleteSubscriber("asmith"), QVariant());

    // The removal is committed even though the directory never answered.
    EXPECT_FALSE(holds(ObjectKind::Subscriber, "asmith"));
    EXPECT_EQ(clock.slept(), 10000);
    // The unconfirmed sync counts as a warning, not as a failure.
    EXPECT_EQ(control.FailedCount(), 0);
    EXPECT_EQ(body, QStringLiteral("The object has been deleted and the following changes were made."));
    const QString warning = QStringLiteral(
        "The object was deleted from TALVO1, but the directory synchronisation did not confirm it: there was no result "
        "in the time allowed; check that the directory synchronisation service runs.");
    EXPECT_TRUE(changesMade.startsWith(QStringLiteral("Deleted object Alice Smith from TALVO1\nWarning: Alice Smith "
                                                      "(asmith): ")
                                       + warning + QStringLiteral("\nSource System Changes\n")))
        << changesMade.toStdString();
    // The long line wraps in the box: it is read without scrolling sideways.
    EXPECT_GT(warningLines, 1);
    EXPECT_EQ(horizontalScroll, 0);
    const QString report = control.getFormattedReport().toString();
    EXPECT_FALSE(report.contains(QStringLiteral("Failed:")));
    EXPECT_TRUE(report.contains(QStringLiteral("Warning: ") + warning)) << report.toStdString();
}

TEST_F(DeleteWizardTest, ARunOverSeveralGoesOnPastAFailureAndCountsOnlyTheObjectsBeforeIt)
{
    failSecondRemoval();
    QString summary;
    HeadlessPresenter presenter(administrator([&](WizardRun&) { summary = finished->summary(); }));

    EXPECT_EQ(deleteSubscribers({"dfox", "gking", "clee"}), QVariant());

    EXPECT_FALSE(holds(ObjectKind::Subscriber, "dfox"));
    EXPECT_TRUE(holds(ObjectKind::Subscriber, "gking"));
    EXPECT_FALSE(holds(ObjectKind::Subscriber, "clee"));
    // The run steps through all three objects, but objectsProcessed reports 1 and failedObjects
    // holds only index 1, gking's position in the list.
    EXPECT_EQ(lastRun->processedObjects, 3);
    EXPECT_EQ(control.objectsProcessed(), 1);
    EXPECT_EQ(control.FailedCount(), 1);
    EXPECT_EQ(lastRun->failedObjects.keys(), QList<int>{1});

    // Two steps per object, the last status the last object's.
    EXPECT_EQ(progress->progressMaximum(), 6);
    // The bar reaches its maximum even though one object failed: 3 objects times 2 steps gives 6.
    EXPECT_EQ(progress->progressValue(), 6);
    EXPECT_EQ(progress->status(), QStringLiteral("Subscriber clee deleted from TALVO1"));
    EXPECT_TRUE(summary.contains(QStringLiteral("Deleted  2 objects from TALVO1"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Not processed: Gil King (gking): "))) << summary.toStdString();

    // Each object has its own report; the failed one says why.
    QStringList failures;
    // objectRecords holds one context per object, in list order, each with its own report
    // document; only a failure fills the Failure attribute.
    for (const WizardContext& record : lastRun->objectRecords)
        failures.append(record.value(K::xmldocReport)->documentElement().attribute(QStringLiteral("Failure")));
    EXPECT_TRUE(failures[0].isEmpty());
    EXPECT_TRUE(failures[1].startsWith(QStringLiteral("The removal of the object failed: ")));
    EXPECT_TRUE(failures[2].isEmpty());
    const QString report = control.getFormattedReportMultiple().toString();
    // The combined report marks exactly one object as failed.
    EXPECT_EQ(report.count(QStringLiteral("(failed)")), 1);
}

TEST_F(DeleteWizardTest, ACancelDuringARunOverSeveralFinishesTheObjectInHandAndStops)
{
    // The cancel flag is set once the first removal has been asked; dfox's delete is finished,
    // while gking and clee are never removed.
    platform::EventPump::setHook([this] {
        if (removalsAsked() == 1)
            lastRun->cancelled = true;
    });
    HeadlessPresenter presenter(administrator());

    EXPECT_EQ(deleteSubscribers({"dfox", "gking", "clee"}), QVariant());

    EXPECT_FALSE(holds(ObjectKind::Subscriber, "dfox"));
    EXPECT_TRUE(holds(ObjectKind::Subscriber, "gking"));
    EXPECT_TRUE(holds(ObjectKind::Subscriber, "clee"));
    EXPECT_EQ(control.objectsProcessed(), 1);
    // A cancelled run counts no failure.
    EXPECT_EQ(control.FailedCount(), 0);

    // The next run does not carry the count over.
    platform::EventPump::setHook({});
    // The same presenter answers this single delete; objectsProcessed is 0 afterwards, so the
    // earlier run's count does not carry over.
    EXPECT_EQ(deleteSubscriber("clee"), QVariant());
    EXPECT_EQ(control.objectsProcessed(), 0);
}

TEST_F(DeleteWizardTest, TheWindowsOfARunOverSeveralShowItsProgressAndWhatWasNotDeleted)
{
    failSecondRemoval();
    QString status;
    int bar = 0;
    QString changesMade;
    HeadlessPresenter presenter(administrator([&](WizardRun&) {
        const auto progressWindow = shownWindowOf(*progress);
        status = test::control<QLineEdit>(*progressWindow, "txtStatus").text();
        // Read from the widgets: with two objects at two steps each, the bar shows 4 after the
        // failed second one.
        bar = test::control<QProgressBar>(*progressWindow, "pgbarOverall").value();
        EXPECT_TRUE(rostavia::test::saveScreenshot(*progressWindow, QStringLiteral("delete_progress")));
        const auto finishedWindow = shownWindowOf(*finished);
        changesMade = test::control<QPlainTextEdit>(*finishedWindow, "txtChangesMade").toPlainText();
        EXPECT_TRUE(rostavia::test::saveScreenshot(*finishedWindow, QStringLiteral("delete_finished_with_failure")));
    }));

    // The return value is not checked; the assertions rest on what the windows showed on the
    // finished page.
    deleteSubscribers({"dfox", "gking"});

    EXPECT_EQ(status, QStringLiteral("Subscriber gking could not be deleted from TALVO1"));
    EXPECT_EQ(bar, 4);
    EXPECT_TRUE(changesMade.startsWith(
        QStringLiteral("Deleted  1 objects from TALVO1\nNot processed: Gil King (gking): The removal of the object "
                       "failed: The procedure sp_DeleteSubscriber failed with error 50000.\nSource System Changes\n")))
        << changesMade.toStdString();
}

} // namespace
} // namespace talvo::objectcontrol::test
