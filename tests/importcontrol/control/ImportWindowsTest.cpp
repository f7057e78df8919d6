/*
 * Drives the import control end to end. It first loads the control as a registered component by
 * its ProgId, then shows its main window and the import subscriber dialog offscreen against the
 * test directory on TALVO1. The first test goes through platform registration and the loader, and
 * reaches the control only through its _adImport interface. The window tests build the widgets
 * directly, find their children by object name with child(), and act on them with QTest key and
 * mouse events or emitted signals. They then check texts, enabled states and message boxes before
 * saving screenshots.
 */
#include "importcontrol/control/ControlState.h"
#include "importcontrol/control/PanelStatusBar.h"
#include "importcontrol/control/TalvoDirImport.h"
#include "importcontrol/control/adImport.h"
#include "importcontrol/control/frmImportSubscriber.h"
#include "importcontrol/database/UserInfoKeys.h"
#include "platform/controls/ControlLoader.h"
#include "platform/controls/ControlRegistration.h"
#include "tests/importcontrol/ImportControlFixture.h"
#include "tests/rostavia/mainwindow/Screenshot.h"
#include "tests/support/QtPrinters.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace talvo::importcontrol::test {
namespace {

using rostavia::test::saveScreenshot;

TEST(ImportControlFileTest, TheHostCreatesTheControlByItsProgIdAndReachesItsInterface)
{
    talvo::test::TestFolder folder; // the registry of this test
    // Registering the built control file must report exactly one ProgId, the same one the loader
    // is asked for next.
    const auto registration = platform::ControlRegistration::registerFile(QStringLiteral(IMPORT_CONTROL_FILE));
    ASSERT_EQ(registration.outcome, platform::ControlRegistration::Outcome::Succeeded);
    EXPECT_EQ(registration.progIds, QStringList{TalvoDirImport::progId});

    std::unique_ptr<QObject> control(platform::ControlLoader::create(TalvoDirImport::progId, nullptr));
    // The loader returns a plain QObject, and the test stops here unless that object implements
    // the _adImport interface.
    auto* import = qobject_cast<TalvoDirImport::_adImport*>(control.get());
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->Controls().size(), 4);
    TalvoDirImport::tSupportInformation question;
    question.strTalvoServer = QStringLiteral("TALVO1");
    question.nMailstoreType = MAILSTORETYPE::Domino;
    // A Domino mailstore is answered no without any server being set up.
    EXPECT_FALSE(import->isSupported(question));
    import->setLoggingLevel(1);
    // Calling setLoggingLevel with no argument reads back the level just set.
    EXPECT_EQ(import->setLoggingLevel(), 1);
    // setLanguage is expected to throw Failure 393 at run time, so returning normally counts as a
    // test failure.
    try {
        import->setLanguage();
        ADD_FAILURE() << "reading the language at run time fails";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 393);
    }
}

// The control on TALVO1 with the test directory, shown offscreen.
class ImportWindowsTest : public ImportControlFixture {
protected:
    ImportWindowsTest()
    {
        // Links the built Sitewalk program into the test folder under the same name before each
        // window test.
        QFile::link(QStringLiteral(TALVO_BINARY_DIR "/bin/Sitewalk"), folder.filePath(QStringLiteral("Sitewalk")));
    }

    // Looks up a child by object name. When it is absent, records a failure naming it and returns
    // what was found, which may be null.
    template <typename Widget>
    Widget* child(QWidget& parent, const char* name)
    {
        auto* found = parent.findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(ImportWindowsTest, TheControlShowsTheDomainsContainersAndUsers)
{
    adImport control;
    control.setWindowTitle(QStringLiteral("Import User"));
    control.resize(1000, 560);
    control.show();
    QString server = QStringLiteral("TALVO1");
    // ImportUsers on TALVO1 is expected to give an invalid result here.
    EXPECT_FALSE(control.ImportUsers(server).isValid());

    auto* tree = child<QTreeView>(control, "treeviewAD");
    // The first child of the top tree node is the users container. The top node must already be
    // expanded for that child to have a rectangle to click.
    const QModelIndex usersNode = tree->model()->index(0, 0, tree->model()->index(0, 0));
    EXPECT_TRUE(tree->isExpanded(tree->model()->index(0, 0)));
    // The spy is set up before the click, and the test waits up to 10 seconds for listingEnded.
    // This lets the listing finish before the grid and status bar are read.
    QSignalSpy ended(&control.controller().listing(), &UserListing::listingEnded);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(usersNode).center());
    ASSERT_TRUE(ended.wait(10000));

    EXPECT_EQ(child<QComboBox>(control, "comboDomainList")->currentText(), QStringLiteral("talvo.test"));
    auto* grid = child<QTableView>(control, "vsfgridUsers");
    // Hidden columns are skipped, so the list holds only the six headers a user sees.
    QStringList headers;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            headers.append(grid->model()->headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(headers, (QStringList{"Display Name", "Alias", "First Name", "Last Name", "Phone Number", "Extension"}));
    EXPECT_EQ(grid->model()->rowCount(), 5);
    auto* statusBar = child<PanelStatusBar>(control, "StatusBar");
    // Panel 1 names the listed container and is compared without regard to case. Panel 2 holds the
    // row count.
    EXPECT_EQ(statusBar->panelText(1).toLower(), gc(users).toLower());
    EXPECT_EQ(statusBar->panelText(2), QStringLiteral("5 objects"));

    // The popup's entries follow the row under the pointer.
    auto* popup = child<QMenu>(control, "mnuRightClick");
    auto* importUser = child<QAction>(control, "mnuImport");
    auto* removeProperties = child<QAction>(control, "mnuRemoveSubscriberProperties");
    // Emitting the signal at the centre of row 0, column 1 opens the popup for Alice Smith's row,
    // the same as a right-click there.
    emit grid->customContextMenuRequested(grid->visualRect(grid->model()->index(0, 1)).center());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(importUser->text(), QStringLiteral("Import User"));
    EXPECT_FALSE(importUser->isEnabled()) << "Alice Smith is a subscriber";
    EXPECT_TRUE(removeProperties->isEnabled());
    popup->hide();
    // A point 5 pixels above the bottom of the viewport lies below the five rows, so no user is
    // under the pointer.
    emit grid->customContextMenuRequested(QPoint(5, grid->viewport()->height() - 5));
    EXPECT_FALSE(importUser->isEnabled() || removeProperties->isEnabled()) << "below the last row";
    popup->hide();

    // Lets pending paint and layout events run, so the screenshot shows the final state.
    QCoreApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(control, QStringLiteral("import-window")));
}

TEST_F(ImportWindowsTest, TheImportSubscriberDialogShowsTheUserAndTakesDigitsOnly)
{
    // With bridge networking on, initForm shows the bridge section, which is checked below.
    controlState().fBridgeNetworking = true;
    ImportSubscriberEditor editor;
    Dictionary user = newUserInfoDictionary();
    // Fills in seven user fields. The other keys keep whatever newUserInfoDictionary gave them.
    for (const auto& [key, value] : {std::pair{UserInfoKey::FirstName, "Jo"}, {UserInfoKey::LastName, "Smith"},
                                     {UserInfoKey::DisplayName, "Jo Smith"}, {UserInfoKey::Alias, "jsmith"},
                                     {UserInfoKey::Extension, "1041"}, {UserInfoKey::Server, "CN=MAIL01"},
                                     {UserInfoKey::Mailstore, "CN=Store1"}})
        user.replace(key, QString::fromUtf8(value));
    editor.initForm(user, importServer, true);
    frmImportSubscriber dialog(editor);
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import Subscriber"));
    EXPECT_EQ(child<QLineEdit>(dialog, "txtDisplayName")->text(), QStringLiteral("Jo Smith"));
    // The display name is shown but cannot be edited.
    EXPECT_FALSE(child<QLineEdit>(dialog, "txtDisplayName")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(dialog, "txtServer")->text(), QStringLiteral("CN=MAIL01"));
    EXPECT_EQ(child<QComboBox>(dialog, "comboTemplate")->currentText(), QStringLiteral("Default Subscriber Template"));
    EXPECT_TRUE(child<QGroupBox>(dialog, "fraBridge")->isVisible());
    auto* import = child<QPushButton>(dialog, "cmdImport");
    EXPECT_EQ(import->text(), QStringLiteral("&Import"));
    EXPECT_TRUE(import->isEnabled());

    auto* extension = child<QLineEdit>(dialog, "maskedboxExtension");
    // The extension box already holds "1041". Typing "2x" appends the digit and drops the letter,
    // giving "10412".
    QTest::keyClicks(extension, QStringLiteral("2x"));
    EXPECT_EQ(editor.extension(), QStringLiteral("10412"));
    auto* serial = child<QComboBox>(dialog, "comboTalvoNodeSerialNumber");
    // Typed into the serial number's edit box, "4a2" keeps only its digits, giving "42".
    QTest::keyClicks(serial->lineEdit(), QStringLiteral("4a2"));
    EXPECT_EQ(editor.nodeSerialNumber(), QStringLiteral("42"));
    EXPECT_FALSE(import->isEnabled()) << "a node serial number without a legacy mailbox id";
    // Import stays disabled until a legacy mailbox id goes with the node serial number, and these
    // keystrokes re-enable it.
    QTest::keyClicks(child<QLineEdit>(dialog, "maskedboxLegacyMailboxId"), QStringLiteral("77"));
    EXPECT_TRUE(import->isEnabled());

    EXPECT_TRUE(saveScreenshot(dialog, QStringLiteral("import-subscriber-dialog")));

    // A number pasted into the node serial number's box and confirmed with Enter is checked.
    serial->lineEdit()->selectAll();
    // insert() places the text without keystrokes, so the letters get past the per-key filter and
    // reach the check that runs on Enter.
    serial->lineEdit()->insert(QStringLiteral("abc"));
    QTest::keyClick(serial->lineEdit(), Qt::Key_Return);
    const QList<platform::MessageBoxRequest> shown = platform::MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Talvo Node Serial Number must be only digits.  Please remove all non-digits."));
    EXPECT_TRUE(dialog.isVisible());
    // A rejected number leaves the dialog open, with fCancel still set.
    EXPECT_TRUE(editor.fCancel);

    // Escape closes the dialog, and fCancel stays set.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(editor.fCancel);

    // Without bridge networking the bridge section is not shown.
    editor.initForm(user, importServer, false);
    dialog.show();
    EXPECT_FALSE(child<QGroupBox>(dialog, "fraBridge")->isVisible());
}

} // namespace
} // namespace talvo::importcontrol::test
