/*
 * Drives a move from Rostavia's main window, from the grid's popup menu through the real object
 * control to the report it opens. The constructor copies the XSL stylesheets into the test folder
 * and points the reports folder at a fresh REPORTS directory. It also plugs the control into the
 * subscriber actions and collects routing-rule warnings in a list instead of showing them. The
 * test checks where the subscriber ends up, the warning, the grid, the single report written and
 * opened, and that report's rendered text.
 */
#include "objectcontrol/interface/TalvoObjectControl.h"
#include "objectcontrol/wizard/RoutingRuleWarning.h"
#include "tests/objectcontrol/move/MoveDoubles.h"
#include "tests/rostavia/mainwindow/MainWindowFixture.h"
#include "tests/rostavia/mainwindow/Screenshot.h"
#include "tests/support/FakeClock.h"

#include <QDir>
#include <QFile>
#include <QTextBrowser>

namespace talvo::objectcontrol::test {
namespace {

// Rostavia's main window on the demo network with the real object control in its place,
// the move wizard's pages answered by a script.
class MoveFromMainWindowTest : public rostavia::test::MainWindowFixture {
protected:
    MoveFromMainWindowTest()
    {
        for (const QString& sheet :
             QDir(QStringLiteral(TALVO_SOURCE_DIR "/resources/stylesheets")).entryList({QStringLiteral("*.xsl")}))
            QFile::copy(QStringLiteral(TALVO_SOURCE_DIR "/resources/stylesheets/") + sheet, folder.filePath(sheet));
        rostavia::programState().strReportsFolder = folder.filePath(QStringLiteral("REPORTS"));
        // The folder must exist before the move writes to it; the test later expects exactly one
        // file there.
        QDir().mkpath(rostavia::programState().strReportsFolder);
        controller.subscriberActions().setControl(&control);
        // The presenter captures `this`, so the destructor clears it before the list it appends to
        // is destroyed.
        setRoutingRuleWarningPresenter([this](const RoutingRuleWarning& warning) { warnings.append(warning); });
    }
    ~MoveFromMainWindowTest() override { setRoutingRuleWarningPresenter(std::nullopt); }

    // Gives -1 when the grid does not list the alias.
    int rowOf(const QString& alias) { return static_cast<int>(listedAliases().indexOf(alias)); }

    static int subscribersOn(const QString& server, const QString& alias)
    {
        // A new connection for each call. COUNT(*) always yields one row, even when nothing
        // matches, so the first field is read without an eof check.
        db::Recordset rows =
            connectTo(server).execute(QStringLiteral("SELECT COUNT(*) FROM Subscriber WHERE Alias = ?"), {alias});
        return rows.fields().item(0).value().toInt();
    }

    talvo::test::FakeClock clock;
    TalvoObjectControl control;
    QList<RoutingRuleWarning> warnings;
    // The real source half: the delete engine takes the subscriber off TALVO1.
    ScriptedMoveWizard wizard{moveWizardParts().removeFromSource};
};

TEST_F(MoveFromMainWindowTest, MoveSubscriberOnTheGridsPopupMovesTheSubscriberAndOpensItsReport)
{
    const QString alice = QStringLiteral("asmith");
    // Opens the popup on Alice's row and checks that the menus were worked out with Move visible
    // before clicking it.
    controller.grid().pressRowForPopup(rowOf(alice));
    ASSERT_TRUE(controller.subscriberActions().checkResultPainMenus());
    ASSERT_TRUE(controller.menus().mnuMoveSubscriber.isVisible());
    // Yes to the report, then the replication warning.
    platform::MessageBoxService::script({platform::MessageAnswer::Yes, platform::MessageAnswer::Ok});

    // Runs the whole move, its pages answered by the scripted wizard and its message boxes by the
    // script above.
    controller.subscriberActions().mnuMoveSubscriber_Click();

    EXPECT_EQ(subscribersOn(QStringLiteral("TALVO2"), alice), 1);
    EXPECT_EQ(subscribersOn(QStringLiteral("TALVO1"), alice), 0);
    // Exactly one warning is expected.
    ASSERT_EQ(warnings.size(), 1) << "the rules that still send calls to her handler on TALVO1";
    EXPECT_EQ(warnings.first().sourceServer, QStringLiteral("TALVO1"));
    EXPECT_FALSE(listedAliases().contains(alice));
    // The move must leave exactly one report, and that file alone must have been opened.
    const QStringList reports = QDir(rostavia::programState().strReportsFolder).entryList(QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    const QString report = QDir(rostavia::programState().strReportsFolder).filePath(reports.first());
    EXPECT_EQ(opened, QStringList{report});

    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Rendering the HTML lets the checks look at the displayed text rather than the markup. The
    // fixed size gives a stable screenshot.
    QTextBrowser page;
    page.resize(900, 1100);
    page.setHtml(QString::fromUtf8(file.readAll()));
    const QString shown = page.toPlainText();
    for (const char* text : {"Moved Object Report", "Alice Smith", "Destination server", "TALVO2", "Use Existing COS"})
        EXPECT_TRUE(shown.contains(QLatin1String(text))) << text;
    EXPECT_TRUE(rostavia::test::saveScreenshot(page, QStringLiteral("move_report")));
}

} // namespace
} // namespace talvo::objectcontrol::test
