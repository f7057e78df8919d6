/*
 * Exercises the two agency dialogs through their real widgets: dlgAgency for the name and the
 * ranges of an agency, and dlgAgencyExtensions for one range's start and end. Each test finds
 * controls by object name, works them with key clicks, pasting, focus changes and button clicks,
 * and reads back texts, enabled states and the message boxes the fixture records. Runs that wait
 * on a dialog, exec() and ask(), are driven by zero-delay timer shots queued before the call. The
 * destructor unloads both shared dialogs so the next test opens them fresh.
 */
#include "rostavia/agencies/dlgAgency.h"
#include "rostavia/agencies/dlgAgencyExtensions.h"

#include "tests/rostavia/agencies/AgencyFixture.h"
#include "tests/rostavia/mainwindow/Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace talvo::rostavia::test {
namespace {

class AgencyDialogTest : public AgencyFixture {
protected:
    ~AgencyDialogTest() override
    {
        unloadAgencyDialog();
        unloadRangeDialog();
    }

    // A missing control is recorded as a test failure naming it, and the pointer is returned even
    // when null.
    template <typename Control> Control* control(QWidget& window, const char* name)
    {
        auto* found = window.findChild<Control*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The mode is set on the editor before show(), so the dialog opens with the create caption and
    // the range controls hidden.
    dlgAgency& openCreate()
    {
        dlgAgency& dialog = agencyDialog();
        dialog.editor().nAction = AgencyDialogMode::Create;
        dialog.show();
        return dialog;
    }
};

TEST_F(AgencyDialogTest, ShowsTheNewAgencysNameAndWhetherItCanBeCreated)
{
    dlgAgency& dialog = openCreate();
    auto* name = control<QLineEdit>(dialog, "txtAgencyName");
    auto* ok = control<QPushButton>(dialog, "cmdOK");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create New Agency"));
    EXPECT_EQ(control<QLabel>(dialog, "lblAgencyName")->text(), QStringLiteral("Agency &Name:"));
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(control<QPushButton>(dialog, "cmdCancel")->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(ok->isEnabled());
    // In create mode the range list and its three buttons are not shown.
    for (const char* hidden : {"lstExtensionRanges", "cmdExtensionRangeAdd", "cmdExtensionRangeChange",
                               "cmdExtensionRangeRemove"})
        EXPECT_FALSE(control<QWidget>(dialog, hidden)->isVisible()) << hidden;

    // South is a name the fixture's agencies already have, so OK stays disabled.
    QTest::keyClicks(name, QStringLiteral("South"));
    EXPECT_FALSE(ok->isEnabled());
    name->clear();
    // Typed apostrophes are dropped as they arrive: "Smith's Agency" becomes "Smiths Agency",
    // which no agency has, so OK turns on.
    QTest::keyClicks(name, QStringLiteral("Smith's Agency"));
    EXPECT_EQ(name->text(), QStringLiteral("Smiths Agency"));
    EXPECT_TRUE(ok->isEnabled());
    // An apostrophe typed at position 5 leaves both the text and the cursor where they were.
    name->setCursorPosition(5);
    QTest::keyClicks(name, QStringLiteral("'"));
    EXPECT_EQ(name->text(), QStringLiteral("Smiths Agency"));
    EXPECT_EQ(name->cursorPosition(), 5);
    // Whatever status the editor shows appears in lblStatus.
    dialog.editor().displayStatus(QStringLiteral("Creating Agency Smiths Agency..."));
    EXPECT_EQ(control<QLabel>(dialog, "lblStatus")->text(), QStringLiteral("Creating Agency Smiths Agency..."));

    EXPECT_TRUE(saveScreenshot(dialog, QStringLiteral("agency_dialog")));

    // Sixty characters set at once are cut to the box's 50.
    name->setText(QString(60, QLatin1Char('x')));
    EXPECT_EQ(name->text().size(), 50);
}

TEST_F(AgencyDialogTest, APastedNameFollowsTheRuleTypingDoes)
{
    dlgAgency& dialog = openCreate();
    auto* name = control<QLineEdit>(dialog, "txtAgencyName");
    auto* ok = control<QPushButton>(dialog, "cmdOK");
    auto* status = control<QLabel>(dialog, "lblStatus");

    QApplication::clipboard()->setText(QStringLiteral(" O'Brien "));
    // The pasted " O'Brien " (9 characters) arrives as " OBrien " (8), blanks kept and the cursor
    // at its end, 8.
    name->paste();
    EXPECT_EQ(name->text(), QStringLiteral(" OBrien "));
    EXPECT_EQ(name->cursorPosition(), 8);
    EXPECT_TRUE(ok->isEnabled());

    name->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("North\tSouth"));
    // A paste holding a tab is refused whole: the box keeps " OBrien ", the reason goes to the
    // status label, and OK still follows the kept name.
    name->paste();
    EXPECT_EQ(name->text(), QStringLiteral(" OBrien "));
    EXPECT_EQ(status->text(), QStringLiteral("An agency name cannot hold tabs, line breaks or other control characters."));
    EXPECT_TRUE(ok->isEnabled());
    // The whole of it is shown, wrapped inside the dialog.
    dialog.layout()->activate();
    EXPECT_LE(status->fontMetrics()
                  .boundingRect(QRect(0, 0, status->width(), dialog.height()), Qt::TextWordWrap, status->text())
                  .height(),
              status->height());

    name->selectAll();
    QApplication::clipboard()->setText(QStringLiteral(" North"));
    // A valid paste clears the status; " North" is taken once its blank is set aside, so OK turns
    // off.
    name->paste();
    EXPECT_EQ(name->text(), QStringLiteral(" North"));
    EXPECT_TRUE(status->text().isEmpty());
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(AgencyDialogTest, TheTitleBarsCloseCancels)
{
    dlgAgency& dialog = openCreate();
    // fCancel is cleared first, so the check after close() shows that closing set it.
    dialog.editor().fCancel = false;

    dialog.close();

    EXPECT_TRUE(dialog.editor().fCancel);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(AgencyDialogTest, OkCreatesTheAgencyAndClosesTheDialog)
{
    dlgAgency& dialog = agencyDialog();
    dialog.editor().nAction = AgencyDialogMode::Create;
    QTimer::singleShot(0, [&] {
        control<QLineEdit>(dialog, "txtAgencyName")->setText(QStringLiteral("East"));
        control<QPushButton>(dialog, "cmdOK")->click();
    });

    // exec() returns Accepted only after the row is written, as the count below confirms.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);

    EXPECT_FALSE(dialog.editor().fCancel);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Agency WHERE TextName = 'East'")), QStringLiteral("1"));
}

TEST_F(AgencyDialogTest, LeavingTheNameBoxWithATakenNameBringsTheFocusBack)
{
    dlgAgency& dialog = openCreate();
    // Focus changes reach the widgets only while their window is active.
    QApplication::setActiveWindow(&dialog);
    auto* name = control<QLineEdit>(dialog, "txtAgencyName");
    name->setFocus();
    name->setText(QStringLiteral("North"));

    auto* cancel = control<QPushButton>(dialog, "cmdCancel");

    // Leaving by Tab checks the name; qWait(0) lets the box and the return of focus to the name
    // box happen before the checks.
    cancel->setFocus(Qt::TabFocusReason);
    QTest::qWait(0);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(name->hasFocus());

    // Clicking Cancel is no leaving that asks for a valid name.
    cancel->setFocus(Qt::MouseFocusReason);
    // The same leaving by mouse shows no new box.
    QTest::qWait(0);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(AgencyDialogTest, TheRangeDialogTakesDigitsOnly)
{
    dlgAgencyExtensions& dialog = rangeDialog();
    QTimer::singleShot(0, [&] {
        auto* start = control<QLineEdit>(dialog, "txtStartingExtension");
        // Only digits are kept, so "12a-3 4" becomes "1234".
        QTest::keyClicks(start, QStringLiteral("12a-3 4"));
        // The twelve digits are cut to ten.
        QTest::keyClicks(control<QLineEdit>(dialog, "txtEndingExtension"), QStringLiteral("123456789012"));
        EXPECT_EQ(control<QLabel>(dialog, "lblStartingExtension")->text(), QStringLiteral("&Starting Extension:"));
        control<QPushButton>(dialog, "cmdOK")->click();
    });

    // ask() takes the caption, the start and end to show, and whether the start may be edited, and
    // returns the texts when OK is clicked.
    const std::optional<RangeTexts> typed =
        dialog.ask({QStringLiteral("Enter New Extension Range"), QString(), QString(), true});

    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->start, QStringLiteral("1234"));
    EXPECT_EQ(typed->end, QStringLiteral("1234567890"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter New Extension Range"));

    // Closing the dialog instead of clicking OK makes ask() return an empty optional.
    QTimer::singleShot(0, [&] { dialog.close(); });
    EXPECT_FALSE(dialog.ask({QStringLiteral("Change Extension Range"), QStringLiteral("1"), QStringLiteral("2"), false}));
}

} // namespace
} // namespace talvo::rostavia::test
