/*
 * Tests frmMain against the demo network. Each test starts with no scripted message box answers,
 * the shipped column definitions copied into the fixture folder, fresh globals, TALVO1 as the
 * current server with views supported, and then Form_Load as at start-up. The destructor undoes
 * this in turn: column headings loader, about box, folder, language and message box scripting. The
 * tests check the caption, menus and version timer after loading, recaptioning on a language
 * switch, the message for an import without its control, and the grid's visible headers.
 */
#include "common/localize/Localize.h"
#include "rostavia/mainwindow/AboutLanguageSwitch.h"
#include "rostavia/mainwindow/frmAbout.h"
#include "rostavia/mainwindow/frmMain.h"
#include "tests/rostavia/mainwindow/MainWindowFixture.h"
#include "tests/rostavia/mainwindow/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTableView>

namespace talvo::rostavia::test {
namespace {

// The column definitions the program ships with.
QByteArray shippedColumns()
{
    // TALVO_SOURCE_DIR is joined to the path as a string literal; if the file cannot be opened an
    // empty array is returned and an empty file is written.
    QFile file(QStringLiteral(TALVO_SOURCE_DIR "/resources/ColumnDefiniations.cfg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class frmMainTest : public DemoNetworkFixture {
protected:
    frmMainTest()
    {
        // No answers are scripted; the boxes shown are collected and read back with takeShown.
        platform::MessageBoxService::script({});
        folder.write(QStringLiteral("ColumnDefiniations.cfg"), shippedColumns());
        initGlobalVariables();
        // The tables are built anew as at start-up, which then probes the server again.
        programState().strCurrentServer = talvo1;
        programState().fViewsSupported = true;
        window.Form_Load();
    }

    ~frmMainTest() override
    {
        setColumnHeadingsLoader({});
        // The about box is reached by reference and deleted at the end of every test.
        delete &aboutBox();
        QDir(folder.path()).removeRecursively();
        setLanguageId(englishLanguageId);
        InitalizeLanguages();
        platform::MessageBoxService::stopScripting();
    }

    static constexpr int englishLanguageId = 1033;

    // Reads a caption straight from the grid model behind the window's controller.
    QString header(const QString& key)
    {
        SubscriberGridModel& model = window.controller().grid().model();
        return model.headerData(model.columnIndex(key), Qt::Horizontal).toString();
    }

    frmMain window;
};

TEST_F(frmMainTest, LoadingCaptionsTheWindowAndEndsTheSplash)
{
    EXPECT_EQ(window.windowTitle(), window.controller().caption());
    EXPECT_FALSE(aboutBox().isVisible());
    EXPECT_TRUE(window.tmrCheckVersion().isActive());
    // After loading, the version check timer runs at 500 ms.
    EXPECT_EQ(window.tmrCheckVersion().interval(), 500);
    QStringList menus;
    // Only visible menus count; the four expected texts are 1011, 1187, 1009 and 1012 in that
    // order.
    for (const QAction* menu : window.menuBar()->actions())
        if (menu->isVisible())
            menus.append(menu->text());
    EXPECT_EQ(menus, (QStringList{myLoadString(1011), myLoadString(1187), myLoadString(1009), myLoadString(1012)}));
}

TEST_F(frmMainTest, LanguageSwitchRecaptionsTheWindowAndTheGrid)
{
    // The file gives four texts, one of them UTF-8 encoded; texts it does not give stay in
    // English.
    folder.write(QStringLiteral("TSTbrandingres_DEU.lang"),
                 "1011\t&Datei\n1043\tRostavia-Verwaltung\n1301\tAlias (DE)\n1193\tStandort l\xc3\xb6schen\n");
    switchLanguage(1031);

    EXPECT_EQ(window.controller().menus().mnuFile.text(), QStringLiteral("&Datei"));
    EXPECT_EQ(window.controller().menus().mnuLocationDelete.text(), QStringLiteral("Standort löschen"));
    // Text for the View This Location menu is not in the file, so the English text remains.
    EXPECT_EQ(window.controller().menus().mnuLocationView.text(), QStringLiteral("View This Location"));
    // The title keeps its layout after the switch: the new caption, eight spaces, then an opening
    // parenthesis.
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Rostavia-Verwaltung        (")));
    EXPECT_EQ(header(QStringLiteral("Alias")), QStringLiteral("Alias (DE)"));
}

TEST_F(frmMainTest, ImportUserWithoutAnImportControlSaysSo)
{
    // Without an import control the menu only shows one information box with text 1370 and stays
    // enabled.
    window.controller().menus().mnuImportUser.trigger();

    const QList<platform::MessageBoxRequest> shown = platform::MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, myLoadString(1370));
    EXPECT_EQ(shown[0].icon, platform::MessageIcon::Information);
    EXPECT_TRUE(window.controller().menus().mnuImportUser.isEnabled());
}

TEST_F(frmMainTest, Screenshot)
{
    window.resize(1100, 640);
    window.show();
    auto* grid = window.findChild<QTableView*>(QStringLiteral("vsflexgridSubscribers"));
    ASSERT_NE(grid, nullptr);
    QStringList headers;
    // Hidden columns are skipped, so the list shows what the shipped definitions leave visible, in
    // column order.
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            headers.append(grid->model()->headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(headers, (QStringList{"Alias", "Display Name", "First Name", "Last Name", "Extension", "Home Server",
                                    "Subscriber Type", "Remote Address", "Talvo Node Serial No", "Legacy Mailbox",
                                    "Dialing Domain"}));
    EXPECT_TRUE(saveScreenshot(window, QStringLiteral("main-window")));
}

} // namespace
} // namespace talvo::rostavia::test
