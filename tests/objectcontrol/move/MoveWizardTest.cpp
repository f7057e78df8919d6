/*
 * Starts the move wizard through `TalvoObjectControl` as a host would, for one or several TALVO1
 * subscribers, and checks the results the host sees. A null QVariant from a start means the wizard
 * ran to its end; starts that cannot go on return the control's `canceled` value after exactly one
 * message. Presenters that cancel at the first page expose what the start read. The tests cover a
 * source row changed while the wizard stood open and a selection where one subscriber fails. They
 * check FailedCount, `objectsProcessed`, the finished summary and the single and multiple reports
 * against what each database holds.
 */
#include "objectcontrol/interface/TalvoObjectControl.h"
#include "tests/objectcontrol/move/MoveFixture.h"
#include "tests/rostavia/mainwindow/Screenshot.h"

#include <QTextBrowser>

namespace talvo::objectcontrol::test {
namespace {

using server::demo::directoryId;

// The move wizard through the control, as the host starts it: the real start routines
// and engine, this frame's pages with doubles for the decision pages, shown headlessly.
// The administrator goes through the pages to the progress page, where the test files
// the decisions, starts the move and presses Finish.
class MoveWizardTest : public MoveFixture {
protected:
    MoveWizardTest()
    {
        for (const QString& sheet :
             QDir(QStringLiteral(TALVO_SOURCE_DIR "/resources/stylesheets")).entryList({QStringLiteral("*.xsl")}))
            QFile::copy(QStringLiteral(TALVO_SOURCE_DIR "/resources/stylesheets/") + sheet, folder.filePath(sheet));
    }

    QVariant moveSubscriber(const char* alias)
    {
        // The subscriber's TALVO1 object id and directory id, which the start uses to find it on
        // the source.
        return control.executeWizard(actionmove, talvo1, idOf(talvo1, ObjectKind::Subscriber, QLatin1String(alias)),
                                     objecttypeSubscriber,
                                     directoryId(talvo1, ObjectKind::Subscriber, QLatin1String(alias)));
    }

    QVariant moveSubscribers(const QStringList& aliases)
    {
        QStringList ids;
        QStringList directories;
        for (const QString& alias : aliases) {
            ids.append(idOf(talvo1, ObjectKind::Subscriber, alias));
            directories.append(directoryId(talvo1, ObjectKind::Subscriber, alias));
        }
        // The list of per-object values has one entry per id, each of them 1.
        return control.executeWizardMultiple(actionmove, talvo1, ids, QList<qint32>(ids.size(), 1), directories);
    }

    QStringList messagesShown()
    {
        QStringList texts;
        // Each case below expects exactly one message from its own start.
        for (const platform::MessageBoxRequest& request : platform::MessageBoxService::takeShown())
            texts.append(request.text);
        return texts;
    }

    TalvoObjectControl control;
    ScriptedMoveWizard wizard{removal.function()};
};

TEST_F(MoveWizardTest, TheControlMovesASubscriberAndHandsOutItsReport)
{
    // A null QVariant means the wizard went through to its end rather than being cancelled.
    EXPECT_EQ(moveSubscriber("asmith"), QVariant());

    EXPECT_EQ(control.FailedCount(), 0);
    EXPECT_EQ(countOf(destination, QStringLiteral("Subscriber WHERE Alias = 'asmith'")), 1);
    EXPECT_EQ(countOf(source, QStringLiteral("Subscriber WHERE Alias = 'asmith'")), 0);
    // A summary was written, and it names no object as not processed.
    EXPECT_FALSE(wizard.finishedSummary.isEmpty());
    EXPECT_FALSE(wizard.finishedSummary.contains(QStringLiteral("Not processed")));

    const QString html = control.getFormattedReport().toString();
    for (const char* shown : {"Moved Object Report", "Alice Smith", "TALVO2", "dual phone system integration",
                              "Settings not copied", "List member: Sales Team (Table: PersonalDlistMember)"})
        EXPECT_TRUE(html.contains(QLatin1String(shown))) << shown;
}

TEST_F(MoveWizardTest, AStartThatCannotGoOnTellsWhyAndIsCancelled)
{
    // Each case has a start that must stop before any page, and the ending of the one message it
    // must show.
    const struct {
        const char* name;
        std::function<QVariant()> start;
        const char* told;
    } cases[] = {
        {"a subscriber the source does not have",
         [&] {
             // Alice's TALVO1 id paired with cwhite's directory id on TALVO2, so the start cannot
             // find that subscriber on TALVO1.
             return control.executeWizard(
                 actionmove, talvo1, idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith")),
                 objecttypeSubscriber, directoryId(talvo2, ObjectKind::Subscriber, QStringLiteral("cwhite")));
         },
         "was not found on TALVO1; nothing was moved."},
        {"a source that cannot be reached",
         [&] {
             // A source system the fixture has no connection to.
             return control.executeWizard(actionmove, talvo9, idOf(talvo9, ObjectKind::Subscriber, QStringLiteral("x")),
                                          objecttypeSubscriber,
                                          directoryId(talvo9, ObjectKind::Subscriber, QStringLiteral("x")));
         },
         "TALVO9.  Nothing was moved."},
    };
    // Any page shown fails the test and is cancelled, so the run ends instead of waiting.
    HeadlessPresenter presenter([](WizardRun& move) {
        ADD_FAILURE() << "A page was shown.";
        move.pages().cancelWizard();
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both kinds of start report `canceled` to the host.
        EXPECT_EQ(c.start(), QVariant(MarroTVC::_TalvoObjectControl::canceled));
        const QStringList told = messagesShown();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.first().endsWith(QLatin1String(c.told))) << told.first().toStdString();
    }
    // Neither start touched Alice on the source.
    EXPECT_EQ(countOf(source, QStringLiteral("Subscriber WHERE Alias = 'asmith'")), 1);
}

TEST_F(MoveWizardTest, TheStartReadsWhatTheMoveNeedsOfEachSubscriber)
{
    QList<WizardContext> records;
    QList<int> list;
    // At the first page the presenter keeps the records and the page counts the start produced,
    // then cancels.
    HeadlessPresenter presenter([&](WizardRun& move) {
        records = move.objectRecords;
        list = {move.pages().stateCount(), move.pages().boundaryState()};
        move.pages().cancelWizard();
    });

    EXPECT_EQ(moveSubscribers({QStringLiteral("bjones"), QStringLiteral("clee")}),
              QVariant(MarroTVC::_TalvoObjectControl::canceled));

    // Page counts for a move of several subscribers, as the presenter saw them.
    EXPECT_EQ(list, QList<int>({17, 8}));
    ASSERT_EQ(records.size(), 2);
    // Only bjones has the home server set, and only clee has a legacy mailbox.
    EXPECT_EQ(records[0].value(K::SubscriberHomeServer), QStringLiteral("MAIL02"));
    EXPECT_EQ(records[1].value(K::SubscriberLegacyMailbox), QVariant(QStringLiteral("5550100")));
    EXPECT_TRUE(records[0].value(K::SubscriberLegacyMailbox).isNull());
    // Each record carries its dialing domain, its source system and a primary call handler id.
    for (const WizardContext& record : records) {
        EXPECT_EQ(record.value(K::DialingDomainName), QStringLiteral("East"));
        EXPECT_EQ(record.value(K::SourceSystem), talvo1);
        EXPECT_FALSE(record.value(K::SubscriberPCHObjectId).isEmpty());
    }
}

// Another administrator renames the subscriber while the wizard waits at its last page.
TEST_F(MoveWizardTest, ASubscriberChangedWhileTheWizardStoodOpenStaysAndTheFinishedPageSaysWhy)
{
    // Runs before the move, so the source row no longer matches what the start read when the
    // wizard opened.
    wizard.beforeMove = [&] {
        source.execute(QStringLiteral("UPDATE Subscriber SET DisplayName = 'Alicia Smith' WHERE Alias = 'asmith'"));
    };

    EXPECT_EQ(moveSubscriber("asmith"), QVariant());

    // The start still returns null; the failure shows only in the count, the summary and the
    // report.
    EXPECT_EQ(control.FailedCount(), 1);
    const QString why = QStringLiteral("The subscriber was not moved and stays on the source server as it was: it "
                                       "changed on the source since the wizard opened; nothing was made on TALVO2.");
    EXPECT_TRUE(wizard.finishedSummary.contains(QStringLiteral("Not processed: Alice Smith (asmith): ") + why))
        << wizard.finishedSummary.toStdString();
    EXPECT_TRUE(control.getFormattedReport().toString().contains(QStringLiteral("Failed: ") + why));
    // Nothing reached TALVO2, and the source keeps the changed row.
    EXPECT_EQ(countOf(destination, QStringLiteral("Subscriber WHERE Alias = 'asmith'")), 0);
    EXPECT_EQ(countOf(source, QStringLiteral("Subscriber WHERE DisplayName = 'Alicia Smith'")), 1);
}

// The second of three subscribers cannot go: TALVO2 already has its extension.
TEST_F(MoveWizardTest, ASelectionMovesAllButTheSubscriberThatFailedAndTheHostLearnsOfIt)
{
    destination.execute(QStringLiteral("INSERT INTO DtmfAccessId (DtmfAccessId, ParentObjectId, ParentObjectIdType, "
                                       "IsPrimaryId) VALUES ('1004', ?, 3, 0)"),
                        {helpDesk});
    // Null even though one subscriber fails, because the selection as a whole ran to its end.
    EXPECT_EQ(moveSubscribers({QStringLiteral("asmith"), QStringLiteral("dfox"), QStringLiteral("gking")}), QVariant());

    EXPECT_EQ(control.FailedCount(), 1);
    // The host tidies up after the subscribers before the first that failed.
    EXPECT_EQ(control.objectsProcessed(), 1);
    EXPECT_TRUE(wizard.finishedSummary.contains(QStringLiteral("Not processed: Dana Fox (dfox): ")));
    // The report for several objects is rendered and read as displayed text.
    QTextBrowser page;
    page.resize(900, 1400);
    page.setHtml(control.getFormattedReportMultiple().toString());
    const QString shown = page.toPlainText();
    // Only dfox is marked as failed.
    EXPECT_EQ(shown.count(QStringLiteral("(failed)")), 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("Failed: The subscriber was not moved and stays on the source server")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Gil King")));
    EXPECT_TRUE(rostavia::test::saveScreenshot(page, QStringLiteral("move_report_several")));
    // asmith and gking arrive; dfox does not.
    EXPECT_EQ(countOf(destination, QStringLiteral("Subscriber WHERE Alias IN ('asmith', 'dfox', 'gking')")), 2);
}

} // namespace
} // namespace talvo::objectcontrol::test
