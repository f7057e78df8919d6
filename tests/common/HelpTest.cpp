/*
 * Tests help file selection and the help window. chooseHelpFile picks a file by a language code,
 * getHelpFileName by the user's language, showCHMHelp opens a HelpWindow that hwndHelp then
 * returns, and closeHelp closes it. The fixture points Module's folder at a fresh test folder and
 * starts message box scripting, so the boxes shown can be read back with takeShown. TearDown
 * undoes both in reverse order. FakeClock stands in for sleeping, so the wait in closeHelp is
 * measured without real time passing.
 */
#include "common/help/HelpFile.h"
#include "common/help/HelpWindow.h"
#include "common/localize/Localize.h"
#include "common/log/classLog.h"
#include "common/module/Module.h"
#include "platform/MessageBoxService.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestFolder.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <memory>

namespace talvo {
namespace {

// The window tests check the title and the two named anchors: the title becomes the window title,
// and topic number 7 must land on the anchor "topic7".
const QByteArray helpPage = "<html><head><title>Test Help</title></head><body>"
                            "<h2><a name=\"topic1\"></a>One</h2><p>First.</p>"
                            "<h2><a name=\"topic7\"></a>Seven</h2><p>Seventh.</p></body></html>";

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is opened in the module's folder on its first use; it must not land in
        // the test's folder, which goes with the test.
        oLog();
        // The process's folder is saved before switching, so TearDown can put it back for the
        // tests that follow in the same process.
        m_processFolder = Module::folder();
        Module::setFolder(folder.path());
        // Scripting starts with an empty list, and every box shown during the test is kept for
        // takeShown; TearDown stops scripting before it restores the folder.
        platform::MessageBoxService::script({});
    }

    void TearDown() override
    {
        platform::MessageBoxService::stopScripting();
        Module::setFolder(m_processFolder);
    }

    QString writeHelpFile(const QString& name) const { return folder.write(name, helpPage); }

    // Delivers pending deferred-delete events, so windows scheduled for deletion are destroyed now
    // and QPointers to them turn null; without this a closed window would still exist when the
    // test checks.
    static void letClosedWindowsGo() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    test::TestFolder folder;
    test::FakeClock clock;
    // The parent of the help windows; Qt destroys child windows with their parent, so the windows
    // go when the fixture does.
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();

private:
    QString m_processFolder;
};

TEST_F(HelpTest, HelpFileIsChosenByLanguageThenEnglishThenWithoutLanguage)
{
    struct Case {
        QStringList present;
        const char* chosen;
    };
    // Each case lists the files present and the file expected for "DEU": the language's own file
    // first, then _ENU, then the plain name. The last two cases show the plain name is returned
    // even when no such file exists.
    const Case cases[] = {
        {{"Rostavia_DEU.html", "Rostavia_ENU.html", "Rostavia.html"}, "Rostavia_DEU.html"},
        {{"Rostavia_ENU.html", "Rostavia.html"}, "Rostavia_ENU.html"},
        {{"Rostavia_FRA.html"}, "Rostavia.html"},
        {{}, "Rostavia.html"},
    };
    for (const Case& c : cases) {
        // A fresh folder per case, so files from one case cannot affect the next.
        test::TestFolder helpFolder;
        for (const QString& name : c.present)
            helpFolder.write(name, helpPage);
        EXPECT_EQ(chooseHelpFile(helpFolder.path(), QStringLiteral("DEU")), helpFolder.filePath(QLatin1String(c.chosen)))
            << c.present.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(HelpTest, HelpFileFollowsTheUsersLanguageNotTheProgramsOne)
{
    // Also writes a file for "ACD", the code that id -1 maps to. With the program's language set
    // to -1, following the program's language would give that file, but the user's own file is
    // expected.
    const QString usersOwn = writeHelpFile(QStringLiteral("Rostavia_") + getUsersCurrentLanguage() + ".html");
    writeHelpFile(QStringLiteral("Rostavia_ACD.html"));
    const int programLanguage = nLanguageId();
    setLanguageId(-1);

    EXPECT_EQ(getHelpFileName(), usersOwn);
    // Restores the program's language; a failed EXPECT_EQ does not return, so this always runs.
    setLanguageId(programLanguage);
}

TEST_F(HelpTest, HelpOpensBesideItsOwnerAtTheTopic)
{
    const QString file = writeHelpFile(QStringLiteral("Rostavia_ENU.html"));

    showCHMHelp(file, owner.get(), 7);

    HelpWindow* window = hwndHelp();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_EQ(window->parentWidget(), owner.get());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Test Help"));
    const auto* browser = window->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->source().fragment(), QStringLiteral("topic7"));
    // A help file that opens shows no message box.
    EXPECT_TRUE(platform::MessageBoxService::takeShown().isEmpty());
}

TEST_F(HelpTest, HelpFileThatCannotBeOpenedShowsNoWindowButTellsTheUser)
{
    showCHMHelp(writeHelpFile(QStringLiteral("Rostavia_ENU.html")), owner.get());
    // The QPointer turns null if the window is deleted, so the later check can tell whether the
    // failed call destroyed it.
    const QPointer<HelpWindow> earlier = hwndHelp();
    const QString missing = folder.filePath(QStringLiteral("Rostavia.html"));

    showCHMHelp(missing, owner.get());

    // After the failed call hwndHelp is cleared, yet the earlier window stays visible, and exactly
    // one box names the missing path.
    EXPECT_EQ(hwndHelp(), nullptr);
    ASSERT_FALSE(earlier.isNull());
    EXPECT_TRUE(earlier->isVisible()) << "a failed opening leaves the earlier window alone";
    const QList<platform::MessageBoxRequest> shown = platform::MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().text.contains(missing));
}

TEST_F(HelpTest, CloseHelpClosesOnlyTheLastWindowAndWaits)
{
    const QString file = writeHelpFile(QStringLiteral("Rostavia_ENU.html"));
    showCHMHelp(file, owner.get());
    const QPointer<HelpWindow> first = hwndHelp();
    showCHMHelp(file, owner.get());
    const QPointer<HelpWindow> last = hwndHelp();

    // Only the window opened last, the one hwndHelp returned, is closed; the first one stays open.
    // The 500 ms wait shows up on the fake clock.
    closeHelp();
    letClosedWindowsGo();

    EXPECT_TRUE(last.isNull());
    EXPECT_EQ(hwndHelp(), nullptr);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(clock.slept(), 500);
}

TEST_F(HelpTest, CloseHelpWithoutAWindowStillWaits)
{
    // The 500 ms wait happens even when there is no window to close.
    closeHelp();

    EXPECT_EQ(clock.slept(), 500);
}

} // namespace
} // namespace talvo
