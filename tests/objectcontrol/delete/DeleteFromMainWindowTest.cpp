/*
 * Tests deleting a subscriber from Rostavia's main window through the real object control. The
 * constructor copies the report style sheets, points the reports folder at a fresh REPORTS folder,
 * installs silent decision pages and a warning presenter that keeps each warning's rule text, then
 * hands the control to the subscriber actions. Each test scripts the wizard through
 * HeadlessPresenter, selects a grid row, scripts one Yes, clicks Delete Subscriber, and then
 * checks the grid, the database, the message boxes shown and the single report written. The
 * destructor clears the hooks and the directory script.
 */
#include "objectcontrol/delete/DeleteWizardStart.h"
#include "objectcontrol/interface/TalvoObjectControl.h"
#include "objectcontrol/wizard/RoutingRuleWarning.h"
#include "server/sync/KvSqlChangeWriter.h"
#include "server/sync/SyncOutcome.h"
#include "tests/objectcontrol/delete/DeleteTestHelpers.h"
#include "tests/rostavia/mainwindow/MainWindowFixture.h"
#include "tests/support/FakeClock.h"

#include <QDir>
#include <QFile>

namespace talvo::rostavia::test {
namespace {

using objectcontrol::test::ObjectKind;
using objectcontrol::test::talvo1Id;

// Rostavia's main window on the demo network with the real object control in place of
// the one it loads by its ProgID; the administrator's answers in the wizard are scripted.
class DeleteFromMainWindowTest : public MainWindowFixture {
protected:
    DeleteFromMainWindowTest()
    {
        objectcontrol::test::copyReportStyleSheets(QDir(folder.path()));
        // Each test gets its own REPORTS folder, so entryList sees only that test's report.
        programState().strReportsFolder = folder.filePath(QStringLiteral("REPORTS"));
        QDir().mkpath(programState().strReportsFolder);
        objectcontrol::setDecisionPagesMaker(objectcontrol::test::silentDecisionPages);
        objectcontrol::setRoutingRuleWarningPresenter(
            [this](const objectcontrol::RoutingRuleWarning& warning) { warned.append(warning.rulesText()); });
        // The actions use this member control, which lives as long as the fixture.
        controller.subscriberActions().setControl(&control);
    }

    ~DeleteFromMainWindowTest() override
    {
        // Every hook is cleared, because the warning presenter captures this and must not outlive
        // the fixture.
        objectcontrol::setWizardPresenter(std::nullopt);
        objectcontrol::setRoutingRuleWarningPresenter(std::nullopt);
        objectcontrol::setDecisionPagesMaker(std::nullopt);
        server::KvSqlChangeWriter::forServer(talvo1).reset();
    }

    objectcontrol::TalvoObjectControl control;
    QStringList warned;
    talvo::test::FakeClock clock;
};

TEST_F(DeleteFromMainWindowTest, DeleteSubscriberFromTheGridPopupDeletesThroughTheWizardAndOpensTheReport)
{
    // Stays in place for the test's scope and answers each wizard page with answerDeleteWizard.
    objectcontrol::test::HeadlessPresenter administrator(
        [](objectcontrol::WizardRun& run) { objectcontrol::test::answerDeleteWizard(run); });
    // The row is found by asmith's position in the listed aliases.
    controller.grid().pressRow(static_cast<int>(listedAliases().indexOf(QStringLiteral("asmith"))));
    // The popup must offer Delete Subscriber for this row before the click is meaningful.
    ASSERT_TRUE(controller.subscriberActions().checkResultPainMenus());
    ASSERT_TRUE(controller.menus().mnuDeleteSubscriber.isVisible());
    // One Yes, for the report question; a second box would find no scripted answer.
    platform::MessageBoxService::script({platform::MessageAnswer::Yes});

    controller.subscriberActions().mnuDeleteSubscriber_Click();

    EXPECT_FALSE(listedAliases().contains(QStringLiteral("asmith")));
    // Read through the main window's own connection, so the check sees the committed removal.
    db::Recordset left = programState().connTalvo.execute(
        QStringLiteral("SELECT COUNT(*) FROM Subscriber WHERE SubscriberObjectId = ?"),
        {talvo1Id(ObjectKind::Subscriber, "asmith")});
    EXPECT_EQ(left.fields().item(0).value().toInt(), 0);
    // Only the rule text reaches this presenter, e.g. "VIP Line".
    EXPECT_EQ(warned, QStringList{"VIP Line"});

    // The report question, answered Yes, and no other message.
    EXPECT_EQ(platform::MessageBoxService::takeShown().size(), 1);
    const QStringList reports = QDir(programState().strReportsFolder).entryList(QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    // The report file name starts with the alias and an underscore.
    EXPECT_TRUE(reports.first().startsWith(QStringLiteral("asmith_")));
    ASSERT_EQ(opened.size(), 1);
    // The opened path must be the report just written.
    EXPECT_TRUE(opened.first().endsWith(reports.first()));
    QFile report(QDir(programState().strReportsFolder).filePath(reports.first()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(report.readAll());
    // The report names the people involved and has no failure line.
    EXPECT_TRUE(html.contains(QStringLiteral("Alice Smith")));
    EXPECT_TRUE(html.contains(QStringLiteral("Bob Jones")));
    EXPECT_FALSE(html.contains(QStringLiteral("Failed:")));
}

// The subscriber's removal is committed but the directory never answers: she is gone,
// and the main window treats her as deleted, the report carrying the warning.
TEST_F(DeleteFromMainWindowTest, ADeleteTheDirectoryDoesNotConfirmIsTreatedAsDone)
{
    // The directory never answers, so the engine waits the full time allowed.
    server::KvSqlChangeWriter::forServer(talvo1).scriptNext({server::SyncOutcome::never()});
    objectcontrol::test::HeadlessPresenter administrator(
        [](objectcontrol::WizardRun& run) { objectcontrol::test::answerDeleteWizard(run); });
    // Counts the GlobalSubscriber rows for dfox.
    const auto globalRows = [] {
        return programState()
            .connTalvo.execute(QStringLiteral("SELECT COUNT(*) FROM GlobalSubscriber WHERE Alias = 'dfox'"))
            .fields()
            .item(0)
            .value()
            .toInt();
    };
    // dfox must be listed globally before the delete, or the later zero would prove nothing.
    ASSERT_EQ(globalRows(), 1);
    controller.grid().pressRow(static_cast<int>(listedAliases().indexOf(QStringLiteral("dfox"))));
    platform::MessageBoxService::script({platform::MessageAnswer::Yes});

    controller.subscriberActions().mnuDeleteSubscriber_Click();

    // 10000 ms is the whole wait, matching the engine's never-answering case.
    EXPECT_EQ(clock.slept(), 10000);
    EXPECT_FALSE(listedAliases().contains(QStringLiteral("dfox")));
    // The removal was committed despite the missing confirmation.
    EXPECT_EQ(globalRows(), 0);
    // Only the report question: no failure is told.
    EXPECT_EQ(platform::MessageBoxService::takeShown().size(), 1);
    const QStringList reports = QDir(programState().strReportsFolder).entryList(QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    QFile report(QDir(programState().strReportsFolder).filePath(reports.first()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(report.readAll());
    EXPECT_FALSE(html.contains(QStringLiteral("Failed:")));
    // The warning text is the one the engine produces for an unconfirmed delete.
    EXPECT_TRUE(html.contains(QStringLiteral("Warning: The object was deleted from TALVO1, but the directory "
                                             "synchronisation did not confirm it")));
}

} // namespace
} // namespace talvo::rostavia::test
