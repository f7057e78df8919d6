/*
 * Tests the about box: its captions, the language menu built from .lang files in the fixture
 * folder, switching language, and its use as the start-up splash. The box is reached through
 * aboutBox() and deleted in the fixture's destructor, so the next test gets a new one. The
 * destructor also removes the language files and reloads the languages with the English id, so
 * later tests read the program's own texts. A language switch is checked to recaption loaded
 * windows that have a caption loader, to rerun the column headings loader once, and to rebuild the
 * subscriber-type table.
 */
#include "common/localize/Localize.h"
#include "platform/MessageBoxService.h"
#include "rostavia/mainwindow/AboutBox.h"
#include "rostavia/mainwindow/AboutLanguageSwitch.h"
#include "rostavia/mainwindow/frmAbout.h"
#include "rostavia/startup/ProgramState.h"
#include "tests/rostavia/mainwindow/Screenshot.h"
#include "tests/rostavia/startup/StartupFixture.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace talvo::rostavia::test {
namespace {

// A loaded window with a caption loader of its own, as every window of the program has.
class frmProbe : public QWidget {
    Q_OBJECT
public:
    // Q_INVOKABLE makes the loader callable through the meta-object system. The recaption test
    // sees it run after a switch, while a plain QWidget keeps its title.
    Q_INVOKABLE void frmProbe_ControlInit() { setWindowTitle(myLoadString(1043)); }
};

// The German texts of the about box and of the subscriber types' plural names.
const QByteArray germanTexts = "1043\tRostavia-Verwaltung\n"
                               "1057\tOK-DE\n"
                               "1026\tSprache wechseln\n"
                               "1103\tVersion (DE):\n"
                               "1110\tAlle Teilnehmer\n"
                               "1042\tVolle Teilnehmer\n"
                               "1048\tInternet-Teilnehmer\n"
                               "1123\tTyp 3\n"
                               "1016\tTyp 5\n"
                               "1023\tTyp 7\n"
                               "1121\tTyp 8\n"
                               "1211\tTyp 9\n"
                               "1215\tTyp 10\n";

class AboutBoxTest : public StartupFixture {
protected:
    AboutBoxTest() { platform::MessageBoxService::script({}); }

    ~AboutBoxTest() override
    {
        setColumnHeadingsLoader({});
        // aboutBox() hands the box out by reference; deleting it here makes the next test build a
        // fresh one with the texts then in force.
        delete &aboutBox();
        // Back to the program's own texts for the tests that follow.
        QDir(folder.path()).removeRecursively();
        // The folder is already emptied, so reloading the languages finds no .lang file left over
        // from this test.
        setLanguageId(englishLanguageId);
        InitalizeLanguages();
        platform::MessageBoxService::stopScripting();
    }

    void addLanguageFile(const QString& code, const QByteArray& texts = "1043\tRostavia\n")
    {
        // Each file is named TSTbrandingres_<code>.lang. Its lines are a string id, a tab and the
        // text, as in germanTexts.
        folder.write(QStringLiteral("TSTbrandingres_") + code + QStringLiteral(".lang"), texts);
    }

    static QList<QAction*> languageItems() { return aboutBox().mnuSelectLanguage().actions(); }

    template <typename Control>
    static Control* control(const char* name)
    {
        return aboutBox().findChild<Control*>(QLatin1String(name));
    }
};

TEST(AboutVersionText, IsBlankMajorDotMinorBuildRevision)
{
    // The third part is not shown: {2, 2, 7, 5} gives major 2, minor 2 and revision 5 after
    // "Build", and the 7 is dropped.
    EXPECT_EQ(aboutVersionText({2, 2, 7, 5}), QStringLiteral(" 2.2 Build 5"));
    EXPECT_EQ(aboutVersionText({10, 0, 0, 123}), QStringLiteral(" 10.0 Build 123"));
}

TEST_F(AboutBoxTest, ShowsCaptionsAndTheProgramsVersion)
{
    EXPECT_EQ(aboutBox().windowTitle(), myLoadString(1043));
    EXPECT_EQ(control<QLabel>("lblVersionTitle")->text(), myLoadString(1103));
    EXPECT_EQ(control<QLabel>("lblVersion")->text(), aboutVersionText(Module::version()));
    EXPECT_TRUE(control<QLabel>("lblChangeLanguage")->text().contains(myLoadString(1026)));
    EXPECT_EQ(control<QPushButton>("cmdOK")->text(), myLoadString(1057));
    EXPECT_EQ(aboutBox().mnuSelectLanguage().title(), myLoadString(1065));
}

TEST_F(AboutBoxTest, WithoutLanguageFilesTheMenuOffersEnglishAlone)
{
    const QList<QAction*> items = languageItems();
    ASSERT_EQ(items.size(), 1);
    // With no .lang file the single item is string 1053, and its data carries the id 1033.
    EXPECT_EQ(items[0]->text(), myLoadString(1053));
    EXPECT_EQ(items[0]->data().toString(), QStringLiteral("1033"));

    // Starting from 1031 shows that the item really switches the language, and that the box
    // recaptions afterwards.
    setLanguageId(1031);
    items[0]->trigger();
    EXPECT_EQ(nLanguageId(), 1033);
    EXPECT_EQ(aboutBox().windowTitle(), myLoadString(1043));
}

TEST_F(AboutBoxTest, EveryLanguageFileGetsAnItemWithItsNameAndId)
{
    addLanguageFile(QStringLiteral("DEU"));
    addLanguageFile(QStringLiteral("FRA"));

    QList<LanguageMenuItem> shown;
    for (const QAction* item : languageItems())
        shown.append({item->text(), item->data().toString()});
    // DEU becomes German (Germany) with 1031 and FRA becomes French (France) with 1036. Once files
    // exist, the list holds just these two items.
    EXPECT_EQ(shown, (QList<LanguageMenuItem>{{QStringLiteral("German (Germany)"), QStringLiteral("1031")},
                                              {QStringLiteral("French (France)"), QStringLiteral("1036")}}));
}

TEST_F(AboutBoxTest, ChoosingALanguageRecaptionsLoadedWindowsAndRebuildsTheTables)
{
    addLanguageFile(QStringLiteral("DEU"), germanTexts);
    setLanguageId(englishLanguageId);
    aboutBox();
    auto probe = std::make_unique<frmProbe>();
    QWidget withoutLoader;
    withoutLoader.setWindowTitle(QStringLiteral("unchanged"));
    ProgramState& state = programState();
    state.strCurrentServer = QStringLiteral("TALVO9");
    int headingReloads = 0;
    // Counts the reloads of the column headings; one switch must reload them exactly once.
    setColumnHeadingsLoader([&] { ++headingReloads; });

    // DEU is the only file, so the first item is German.
    languageItems().first()->trigger();

    EXPECT_EQ(nLanguageId(), 1031);
    EXPECT_EQ(aboutBox().windowTitle(), QStringLiteral("Rostavia-Verwaltung"));
    EXPECT_EQ(control<QLabel>("lblVersionTitle")->text(), QStringLiteral("Version (DE):"));
    EXPECT_EQ(probe->windowTitle(), QStringLiteral("Rostavia-Verwaltung"));
    EXPECT_EQ(withoutLoader.windowTitle(), QStringLiteral("unchanged"));
    EXPECT_EQ(headingReloads, 1);

    // The subscriber-type filter looks names up in this table: it must hold the new
    // language's names and no others.
    const QStringList germanTypes{QStringLiteral("Alle Teilnehmer"), QStringLiteral("Volle Teilnehmer"),
                                  QStringLiteral("Internet-Teilnehmer"), QStringLiteral("Typ 3"),
                                  QStringLiteral("Typ 5"), QStringLiteral("Typ 7"),
                                  QStringLiteral("Typ 8"), QStringLiteral("Typ 9"),
                                  QStringLiteral("Typ 10")};
    // The keys must come out in this order with no English name left. The values are the type
    // numbers the filter uses, for example -1 for all subscribers and 2 for Internet subscribers.
    EXPECT_EQ(state.dictSubscriberTypes.keys(), germanTypes);
    EXPECT_EQ(state.dictSubscriberTypes.item(QStringLiteral("Alle Teilnehmer")).toInt(), -1);
    EXPECT_EQ(state.dictSubscriberTypes.item(QStringLiteral("Internet-Teilnehmer")).toInt(), 2);

    // The tables' rebuild forgets the views support; the probe brings it back.
    EXPECT_TRUE(state.fViewsSupported);
    // The current server is unchanged and no message box was shown, so the rebuild kept the
    // session and reported nothing.
    EXPECT_EQ(state.strCurrentServer, QStringLiteral("TALVO9"));
    EXPECT_TRUE(platform::MessageBoxService::takeShown().isEmpty());
}

TEST_F(AboutBoxTest, OkIsMissingOnlyWhileTheBoxIsTheStartupSplash)
{
    showAboutBoxAsSplash();
    EXPECT_TRUE(aboutBox().isVisible());
    EXPECT_FALSE(control<QPushButton>("cmdOK")->isVisible());

    endAboutBoxSplash();
    EXPECT_FALSE(aboutBox().isVisible());

    bool okShown = false;
    // showAboutBoxModal blocks until the box closes, so the check and the click are queued to run
    // inside its event loop.
    QTimer::singleShot(0, [&] {
        QPushButton* ok = control<QPushButton>("cmdOK");
        okShown = ok->isVisible();
        ok->click();
    });
    showAboutBoxModal();
    EXPECT_TRUE(okShown);
    EXPECT_FALSE(aboutBox().isVisible());
}

TEST_F(AboutBoxTest, Screenshot)
{
    addLanguageFile(QStringLiteral("DEU"));
    frmAbout& box = aboutBox();
    box.show();

    EXPECT_TRUE(saveScreenshot(box, QStringLiteral("about-box")));
}

} // namespace
} // namespace talvo::rostavia::test

#include "AboutBoxTest.moc"
