/*
 * Tests the subscriber move and delete actions of the main window against a fake object control
 * that answers support questions from a script and records every call. The fixture points the
 * reports folder to a fresh directory and hands the fake to the actions. Its helpers press and
 * select grid rows by alias and check the GlobalSubscriber table and the saved reports. The tests
 * cover which popup entries are offered, and how finished, cancelled and failed runs change the
 * lists. They also check how report files are named and written, and how partial failures over
 * several subscribers are told.
 */
#include "common/localize/Localize.h"
#include "platform/Failure.h"
#include "tests/rostavia/mainwindow/MainWindowFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace talvo::rostavia::test {
namespace {

using namespace MarroTVC;

// A stand-in for the object control: scripted answers, recorded calls.
class FakeObjectControl final : public _TalvoObjectControl {
public:
    // Decides each isSupported reply; by default every question is answered errorNone.
    std::function<qint16(const tSupportInformation&)> answer = [](const tSupportInformation&) { return errorNone; };
    // Returned by both wizard calls unless fail is set; a test sets it to canceled to act as a
    // cancelled wizard.
    QVariant result;
    // Makes both wizard calls throw a Failure instead of returning result.
    bool fail = false;
    // Given back by objectsProcessed and FailedCount; their setters ignore the argument, so only a
    // test changes these counts.
    qint16 processed = 0;
    qint16 failed = 0;
    // Log of wizard and isSupported calls as "one <action>", "several <action>" or "isSupported
    // <action> <move flag>".
    QStringList calls;
    // The IDs of the last wizard call, one entry for a single run.
    QStringList objectIds;
    QString server;
    QString reportText = QStringLiteral("<html>one</html>");
    // Runs just before the single report is returned, so a test can change the surroundings at
    // that moment.
    std::function<void()> beforeReport;

    QVariant executeWizard(enumWizardActions action, const QString& SourceSystem, const QString& ObjectId,
                           enumObjectType, const QString&) override
    {
        // The action is logged as its number: the tests expect 0 for a move and 1 for a delete.
        calls.append(QStringLiteral("one %1").arg(action));
        server = SourceSystem;
        objectIds = {ObjectId};
        return outcome();
    }
    QVariant executeWizardMultiple(enumWizardActions action, const QString& SourceSystem, const QStringList& ObjectId,
                                   const QList<qint32>&, const std::optional<QStringList>&) override
    {
        calls.append(QStringLiteral("several %1").arg(action));
        server = SourceSystem;
        objectIds = ObjectId;
        return outcome();
    }
    QVariant getFormattedReport(const QString&) override
    {
        if (beforeReport)
            beforeReport();
        return reportText;
    }
    QVariant getFormattedReportMultiple(const QString&) override { return QStringLiteral("<html>several</html>"); }
    // No raw report; the tests only use the formatted ones.
    std::shared_ptr<xml::XmlDocument> getRawReport() override { return {}; }
    qint16 isSupported(tSupportInformation& info) override
    {
        calls.append(QStringLiteral("isSupported %1 %2").arg(info.nActionToPerform).arg(info.fSourceSystemForMove));
        return answer(info);
    }
    qint32 setLanguage() const override { return 0; }
    void setLanguage(qint32) override {}
    qint16 FailedCount() const override { return failed; }
    void FailedCount(qint16) override {}
    qint16 objectsProcessed() const override { return processed; }
    void objectsProcessed(qint16) override {}

private:
    QVariant outcome()
    {
        if (fail)
            throw Failure(unspecifiedFailureNumber, QStringLiteral("wizard broke"));
        return result;
    }
};

class SubscriberActionsTest : public MainWindowFixture {
protected:
    SubscriberActionsTest()
    {
        // Reports go into REPORTS under the fixture's folder, created here so that saving does not
        // meet a missing directory.
        programState().strReportsFolder = folder.filePath(QStringLiteral("REPORTS"));
        QDir().mkpath(programState().strReportsFolder);
        actions().setControl(&control);
    }

    SubscriberActions& actions() { return controller.subscriberActions(); }

    // The grid row of the alias made the recordset's current row, as a press on it does.
    int press(const QString& alias)
    {
        const int row = static_cast<int>(listedAliases().indexOf(alias));
        // A failed expectation names the alias, but the row, which may be -1, is still pressed.
        EXPECT_GE(row, 0) << alias.toStdString();
        controller.grid().pressRow(row);
        return row;
    }

    // Adds each alias's whole row to the grid's selection, so several rows count as selected; the
    // tests then press one of them.
    void select(const QStringList& aliases)
    {
        for (const QString& alias : aliases) {
            const int row = static_cast<int>(listedAliases().indexOf(alias));
            controller.grid().selection().select(controller.grid().model().index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    bool hasGlobalRow(const QString& alias)
    {
        // Reads the table directly rather than the grid, so it shows what an action changed in the
        // database.
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT Alias FROM GlobalSubscriber WHERE Alias = ?"), programState().connTalvo,
                db::CursorType::ForwardOnly, db::LockType::ReadOnly, {alias});
        return !rs.eof();
    }

    QStringList reports() const
    {
        // File names only, sorted by name.
        return QDir(programState().strReportsFolder).entryList(QDir::Files, QDir::Name);
    }

    FakeObjectControl control;
};

TEST_F(SubscriberActionsTest, PopupOffersWhatTheControlSupportsForTheRow)
{
    // Each case gives the control's delete and move answers, and expects which entries are shown,
    // how many isSupported questions are asked and what the status line says.
    const struct {
        const char* alias;
        qint16 deleteAnswer;
        qint16 moveAnswer;
        bool deleteOffered;
        bool moveOffered;
        int questions;
        const char* status; // "share", "connect" or ""
    } cases[] = {
        {"asmith", errorNone, errorNone, true, true, 2, ""},
        {"dominouser", errorNone, errorNone, false, false, 1, ""},
        {"pellancontact", errorNone, errorNone, false, false, 1, ""},
        {"inetcontact", errorNone, errorNone, true, false, 1, ""},
        {"amiscontact", errorNone, errorStreamFilesShareMissing, true, false, 2, "share"},
        {"asmith", errorDoesNotSupport, errorDoesNotSupport, false, false, 2, ""},
        {"asmith", errorCantConnect, errorCantConnect, false, false, 2, "connect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        // Status and call log are reset per case, so each case sees only its own effects.
        controller.status().setStatus(QString());
        control.calls.clear();
        // The move question is told apart by fSourceSystemForMove; any other question gets the
        // delete answer.
        control.answer = [&c](const tSupportInformation& info) {
            return info.fSourceSystemForMove ? c.moveAnswer : c.deleteAnswer;
        };
        press(QLatin1String(c.alias));

        // checkResultPainMenus reports whether any entry is offered.
        EXPECT_EQ(actions().checkResultPainMenus(), c.deleteOffered || c.moveOffered);
        EXPECT_EQ(controller.menus().mnuDeleteSubscriber.isVisible(), c.deleteOffered);
        EXPECT_EQ(controller.menus().mnuMoveSubscriber.isVisible(), c.moveOffered);
        // With no wizard run, every logged call is an isSupported question; the cases with one
        // question are asked no move question.
        EXPECT_EQ(control.calls.size(), c.questions);
        const QString status = controller.status().text();
        if (QLatin1String(c.status) == QLatin1String("share"))
            EXPECT_EQ(status, SubscriberActions::shareMessage);
        else if (QLatin1String(c.status) == QLatin1String("connect"))
            EXPECT_TRUE(status.startsWith(myLoadString(1128))) << status.toStdString();
        else
            EXPECT_TRUE(status.isEmpty()) << status.toStdString();
    }
}

TEST_F(SubscriberActionsTest, SeveralSelectedRowsGiveThePluralCaptions)
{
    select({QStringLiteral("bjones"), QStringLiteral("clee")});
    press(QStringLiteral("bjones"));
    // With two rows selected, the captions come from strings 1205 and 1206.
    actions().checkResultPainMenus();
    EXPECT_EQ(controller.menus().mnuMoveSubscriber.text(), myLoadString(1205));
    EXPECT_EQ(controller.menus().mnuDeleteSubscriber.text(), myLoadString(1206));
}

TEST_F(SubscriberActionsTest, FinishedMoveTidiesTheListsAndKeepsEveryReport)
{
    // A fixed clock gives both reports the same second in their names.
    talvo::test::FakeClock clock;
    press(QStringLiteral("asmith"));
    // The report question twice (Yes), the replication warning twice.
    platform::MessageBoxService::script({platform::MessageAnswer::Yes, platform::MessageAnswer::Ok,
                                         platform::MessageAnswer::Yes, platform::MessageAnswer::Ok});
    actions().mnuMoveSubscriber_Click();

    // A single pressed row uses the single-object wizard with action 0, on the server TALVO1.
    EXPECT_EQ(control.calls.last(), QStringLiteral("one 0"));
    EXPECT_EQ(control.server, talvo1);
    EXPECT_FALSE(hasGlobalRow(QStringLiteral("asmith")));
    EXPECT_FALSE(listedAliases().contains(QStringLiteral("asmith")));
    const QList<platform::MessageBoxRequest> shown = platform::MessageBoxService::takeShown();
    // Only two boxes so far; the other two scripted answers serve the second move.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, myLoadString(1125));
    // The replication warning begins with the alias, string 1130 and the server name.
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("asmith") + myLoadString(1130) + talvo1));

    press(QStringLiteral("bjones"));
    actions().mnuMoveSubscriber_Click();
    // The second report has the same second as the first, yet neither replaces the other.
    EXPECT_EQ(reports().size(), 2) << "two reports of the same second both stay";
    EXPECT_TRUE(reports().first().startsWith(QStringLiteral("asmith_")));
    // opened holds one entry for each move.
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(SubscriberActionsTest, AnAliasNamesTheReportButNeverWhereItGoes)
{
    talvo::test::FakeClock clock;
    // Renames asmith to an alias with parent steps and path separators.
    programState().connTalvo.execute(QStringLiteral("UPDATE GlobalSubscriber SET Alias = ? WHERE Alias = 'asmith'"),
                                     {QStringLiteral("../../outside/pwn")});
    controller.refreshSubscriberGrid();
    // A link planted under the report's name, leading out of the folder.
    const QString reportsFolder = programState().strReportsFolder;
    // The link points to a file that does not exist; it only occupies the name the report would
    // take.
    QFile::link(folder.filePath(QStringLiteral("planted.htm")),
                QDir(reportsFolder).filePath(QStringLiteral("___.._outside_pwn_20261213_062335.htm")));
    press(QStringLiteral("../../outside/pwn"));
    platform::MessageBoxService::script({platform::MessageAnswer::Yes});
    actions().mnuDeleteSubscriber_Click();

    // The report stays inside the folder, and since the plain name is taken it gets the _2 suffix.
    EXPECT_EQ(reports(), QStringList{QStringLiteral("___.._outside_pwn_20261213_062335_2.htm")});
    // Nothing was written through the link or outside the folder.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("planted.htm"))));
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("outside"))).exists());
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.value(0).endsWith(QStringLiteral("/REPORTS/___.._outside_pwn_20261213_062335_2.htm")));
}

TEST_F(SubscriberActionsTest, AReportThatCannotBeWrittenWholeIsToldAndNotOpened)
{
    talvo::test::FakeClock clock;
    // Held in an optional so the limit can start during the run and end before the checks.
    std::optional<talvo::test::FileSizeLimit> fullDisk;
    // The disk fills once the wizard has run, while the report is written.
    control.reportText = QStringLiteral("<html>%1</html>").arg(QString(20000, QLatin1Char('x')));
    control.beforeReport = [&] { fullDisk.emplace(4096); };
    press(QStringLiteral("bjones"));
    platform::MessageBoxService::script({platform::MessageAnswer::Yes});
    actions().mnuDeleteSubscriber_Click();
    // The limit is lifted before the checks.
    fullDisk.reset();

    const QList<platform::MessageBoxRequest> shown = platform::MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 2);
    // The first box is the scripted report question; the second tells of the failed save.
    EXPECT_EQ(shown[1].icon, platform::MessageIcon::Exclamation);
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("The report could not be saved as ")))
        << shown[1].text.toStdString();
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("/REPORTS/bjones_20261213_062335.htm: ")))
        << shown[1].text.toStdString();
    // Hidden and system entries are listed too, so a leftover partial file would show.
    EXPECT_EQ(QDir(programState().strReportsFolder)
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList())
        << "no part of the report is left";
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(hasGlobalRow(QStringLiteral("bjones"))) << "the run itself is done";
}

TEST_F(SubscriberActionsTest, CancelledOrFailedWizardLeavesTheListsAlone)
{
    press(QStringLiteral("bjones"));
    // A cancelled wizard removes no row and shows no box.
    control.result = _TalvoObjectControl::canceled;
    actions().mnuDeleteSubscriber_Click();
    EXPECT_TRUE(hasGlobalRow(QStringLiteral("bjones")));
    EXPECT_TRUE(platform::MessageBoxService::takeShown().isEmpty());

    // result is cleared, so from here on only the thrown Failure decides the outcome.
    control.result = QVariant();
    // A throwing wizard leaves the row and shows exactly one critical box.
    control.fail = true;
    actions().mnuDeleteSubscriber_Click();
    EXPECT_TRUE(hasGlobalRow(QStringLiteral("bjones")));
    const QList<platform::MessageBoxRequest> shown = platform::MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].icon, platform::MessageIcon::Critical);
}

TEST_F(SubscriberActionsTest, SeveralSubscribersRemoveOnlyTheProcessedOnesRows)
{
    select({QStringLiteral("bjones"), QStringLiteral("clee"), QStringLiteral("dfox")});
    press(QStringLiteral("clee"));
    // The control claims two of the three were processed: bjones and clee lose their rows, and
    // dfox stays.
    control.processed = 2;
    // No to the report question, so no report is saved.
    platform::MessageBoxService::script({platform::MessageAnswer::No});
    actions().mnuDeleteSubscriber_Click();

    // Several selected rows use the multiple wizard with action 1, given all three IDs.
    EXPECT_EQ(control.calls.last(), QStringLiteral("several 1"));
    EXPECT_EQ(control.objectIds.size(), 3);
    EXPECT_FALSE(hasGlobalRow(QStringLiteral("bjones")));
    EXPECT_FALSE(hasGlobalRow(QStringLiteral("clee")));
    EXPECT_TRUE(hasGlobalRow(QStringLiteral("dfox")));
    EXPECT_TRUE(reports().isEmpty());
}

// The control counts a run over several up to the first subscriber it could not
// process: the rows of those counted go, the others stay and the failures are told.
TEST_F(SubscriberActionsTest, ReportedFailuresKeepTheRowsOfTheSubscribersNotCounted)
{
    // One failure and nothing processed: the failure box comes first, answered Ok, then the report
    // question, answered No.
    control.failed = 1;
    press(QStringLiteral("dfox"));
    platform::MessageBoxService::script({platform::MessageAnswer::Ok, platform::MessageAnswer::No});
    actions().mnuDeleteSubscriber_Click();
    EXPECT_TRUE(hasGlobalRow(QStringLiteral("dfox")));
    EXPECT_TRUE(platform::MessageBoxService::takeShown().first().text.startsWith(QStringLiteral("1 of the")));

    select({QStringLiteral("bjones"), QStringLiteral("clee")});
    press(QStringLiteral("clee"));
    // With one of two processed, only bjones, counted first, loses its row.
    control.processed = 1;
    platform::MessageBoxService::script({platform::MessageAnswer::Ok, platform::MessageAnswer::No});
    actions().mnuDeleteSubscriber_Click();

    EXPECT_FALSE(hasGlobalRow(QStringLiteral("bjones")));
    EXPECT_TRUE(hasGlobalRow(QStringLiteral("clee")));
    EXPECT_TRUE(platform::MessageBoxService::takeShown().first().text.startsWith(QStringLiteral("1 of the")));
}

TEST_F(SubscriberActionsTest, AMoveThatFailedSaysNothingOfReplication)
{
    // With one failure and nothing processed, the moved row stays.
    control.failed = 1;
    press(QStringLiteral("asmith"));
    platform::MessageBoxService::script({platform::MessageAnswer::Ok, platform::MessageAnswer::No});
    actions().mnuMoveSubscriber_Click();

    EXPECT_TRUE(hasGlobalRow(QStringLiteral("asmith")));
    const QList<platform::MessageBoxRequest> shown = platform::MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("1 of the")));
    // After the failure box comes only the report question from string 1125, with no replication
    // warning.
    EXPECT_EQ(shown[1].text, myLoadString(1125));
}

} // namespace
} // namespace talvo::rostavia::test
