/*
 * Tests the windows built on the picker and the pages. These are dialogSelect, which shows
 * ObjectPicker as a search dialog, pickObject, which shows the one shared dialog modally, and the
 * owners, class of service and schedule pages run as a modal wizard. Widgets are found by object
 * name through control and driven by QTest clicks and key presses or by emitting their signals.
 * Some windows are saved as screenshots. Small helpers read a combo's items and a grid's visible
 * headers, and measure whether a combo's longest entry fits its text field.
 */
#include "objectcontrol/pages/ObjectChoicePages.h"
#include "objectcontrol/pages/dialogSelect.h"
#include "objectcontrol/wizard/WizardPresenter.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "tests/objectcontrol/pages/PagesFixture.h"
#include "tests/objectcontrol/wizard/ModalScript.h"
#include "tests/objectcontrol/wizard/WindowControls.h"
#include "tests/rostavia/mainwindow/Screenshot.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using K = WizardKeys;
using rostavia::test::saveScreenshot;

QStringList itemsOf(const QComboBox& combo)
{
    QStringList items;
    for (int entry = 0; entry < combo.count(); ++entry)
        items.append(combo.itemText(entry));
    return items;
}

// Skips hidden columns, so the result matches the headers the user sees, not the model's full
// column set.
QStringList visibleHeadersOf(const QTableView& grid)
{
    QStringList headers;
    for (int column = 0; column < grid.model()->columnCount(); ++column)
        if (!grid.isColumnHidden(column))
            headers.append(grid.model()->headerData(column, Qt::Horizontal).toString());
    return headers;
}

// visualRect is in viewport coordinates, so the click goes to the viewport at the cell's centre.
void clickCell(QTableView& grid, int row, int column)
{
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

// The width of the widest entry against the room the list gives the chosen one's text.
struct TextFit {
    // The widest entry's text in pixels.
    int widest = 0;
    // The field width left for the chosen entry's text.
    int room = 0;
};

// Compares every entry's text width with the edit field that the style computes for this combo.
// For example, a field 120 pixels wide leaves 118 pixels of room, so an entry 119 pixels wide does
// not fit.
TextFit textFitOf(const QComboBox& combo)
{
    TextFit fit;
    for (int entry = 0; entry < combo.count(); ++entry)
        fit.widest = std::max(fit.widest, combo.fontMetrics().horizontalAdvance(combo.itemText(entry)));
    QStyleOptionComboBox option;
    // The option is taken from the combo itself, so the style sees the same font, size and state
    // it uses when painting.
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    // The style draws the text a pixel inside the field on each side.
    fit.room = field.width() - 2;
    return fit;
}

class PageWindowsTest : public PagesFixture {};

TEST_F(PageWindowsTest, ThePickerSearchesByTheChosenFieldAndHandsBackTheClickedRow)
{
    dialogSelect dialog;
    PickRequest request;
    request.searchType = objecttypeSubscriber;
    request.server = source;
    // begin before show, so the window first appears with the subscriber layout, defaulting to
    // Last Name and "*".
    dialog.picker().begin(request);
    dialog.show();
    auto& searchBy = control<QComboBox>(dialog, "comboSearchBy");
    auto& text = control<QLineEdit>(dialog, "txtSearchString");
    auto& grid = control<QTableView>(dialog, "myGrid");
    auto& conversation = control<QComboBox>(dialog, "comboConversation");
    auto& ok = control<QPushButton>(dialog, "OKButton");

    EXPECT_EQ(dialog.windowTitle(), "Subscriber Search");
    EXPECT_EQ(itemsOf(searchBy), QStringList({"Extension", "Alias", "First Name", "Last Name"}));
    EXPECT_EQ(searchBy.currentText(), "Last Name");
    EXPECT_EQ(text.text(), "*");

    // activated is the signal a user's choice emits. Emitting it picks item 1, Alias, the way a
    // user would.
    emit searchBy.activated(1);
    // Selecting all first makes the typed text replace "*" instead of appending to it.
    text.selectAll();
    QTest::keyClicks(&text, "b*");
    control<QPushButton>(dialog, "cmdSearch").click();

    ASSERT_EQ(grid.model()->rowCount(), 2);
    // Column 1 holds the display name. Row 1 is bpartner, which the OK below picks.
    EXPECT_EQ(grid.model()->index(1, 1).data().toString(), "Bridge Partner");
    EXPECT_EQ(visibleHeadersOf(grid), QStringList({"Alias", "Display Name", "Extension", "First Name", "Last Name"}));
    EXPECT_FALSE(ok.isEnabled());
    clickCell(grid, 1, 1);
    EXPECT_TRUE(ok.isEnabled());
    EXPECT_TRUE(conversation.isVisible());
    EXPECT_EQ(itemsOf(conversation), QStringList({"Send to greeting for", "Attempt transfer for"}));
    EXPECT_FALSE(control<QLabel>(dialog, "lblFailure").isVisible());
    EXPECT_TRUE(saveScreenshot(dialog, QStringLiteral("object-picker")));

    // The language switch reaches the picker while it is loaded.
    dialog.dialogSelect_Auto_Init();
    EXPECT_EQ(conversation.count(), 2);

    ok.click();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(dialog.picker().outcome());
    EXPECT_EQ(dialog.picker().outcome()->objectId, idOf(talvo1, ObjectKind::Subscriber, "bpartner"));

    request.searchType = objecttypeCallHandler;
    // A new showing for call handlers empties the grid, narrows the columns and the search fields,
    // and keeps the text accepted before.
    dialog.picker().begin(request);
    EXPECT_EQ(dialog.windowTitle(), "Call Handler Search");
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(visibleHeadersOf(grid), QStringList({"Alias", "Display Name", "Extension"}));
    EXPECT_EQ(itemsOf(searchBy), QStringList({"Display Name", "Extension"}));
    EXPECT_EQ(text.text(), "b*");
}

// The window is kept between searches, and the object types have entries of different
// widths: whichever type is searched first, every later type shows its entries whole.
TEST_F(PageWindowsTest, TheSearchByListFitsTheEntriesOfEveryTypeWhateverWasSearchedFirst)
{
    const enumObjectType types[] = {objecttypeSubscriber, objecttypePublicDistributionList, objecttypeCallHandler,
                                    objecttypeInterviewHandler, objecttypeDirectoryHandler};
    for (const enumObjectType first : types) {
        // A new window for each first type, because the widest entries seen first could size the
        // list for the rest.
        dialogSelect dialog;
        PickRequest request;
        request.server = source;
        request.searchType = first;
        dialog.picker().begin(request);
        dialog.show();
        for (const enumObjectType then : types) {
            request.searchType = then;
            dialog.picker().begin(request);
            // Handles the pending layout requests now, so the combo's geometry matches the new
            // entries before it is measured.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const TextFit fit = textFitOf(control<QComboBox>(dialog, "comboSearchBy"));
            EXPECT_GE(fit.room, fit.widest) << "type " << then << " after type " << first;
        }
    }
}

// A window that ends while shown is hidden as it ends, and its grid asks its rows for
// the headers then: the rows, which read the picker, must be gone before the picker is.
TEST_F(PageWindowsTest, ThePickersRowsEndBeforeThePickerTheyRead)
{
    // Owned by a unique_ptr, so reset destroys the window while it is still shown.
    auto dialog = std::make_unique<dialogSelect>();
    PickRequest request;
    request.server = source;
    dialog->picker().begin(request);
    dialog->show();
    // QPointer becomes null once the grid's model is destroyed.
    const QPointer<QAbstractItemModel> rows = control<QTableView>(*dialog, "myGrid").model();
    std::optional<bool> rowsLeftAtThePickersEnd;
    // Records, at the moment the picker is destroyed, whether the rows still exist. If the signal
    // never fires, the optional stays empty and the expectation fails.
    QObject::connect(&dialog->picker(), &QObject::destroyed, [&] { rowsLeftAtThePickersEnd = !rows.isNull(); });

    dialog.reset();
    EXPECT_EQ(rowsLeftAtThePickersEnd, false);
}

TEST_F(PageWindowsTest, PickObjectShowsTheOneWindowModallyUntilOkOrItsCloseBox)
{
    // With the presenter cleared, pickObject shows the dialog, which the scheduled actions find as
    // the active modal widget.
    setObjectPickerPresenter(std::nullopt);
    // pickObject blocks in its modal loop, so each action is queued beforehand with a zero timer
    // and runs once the window is shown. An ASSERT inside returns only from the lambda.
    const auto whenShown = [](const std::function<void(dialogSelect&)>& act) {
        QTimer::singleShot(0, [act] {
            auto* shown = qobject_cast<dialogSelect*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            act(*shown);
        });
    };
    PickRequest request;
    request.searchType = objecttypePublicDistributionList;
    request.server = source;

    whenShown([](dialogSelect& dialog) {
        auto& text = control<QLineEdit>(dialog, "txtSearchString");
        text.selectAll();
        QTest::keyClicks(&text, "Sales*");
        control<QPushButton>(dialog, "cmdSearch").click();
        auto& grid = control<QTableView>(dialog, "myGrid");
        // A double click on row 0 picks Sales Team and closes the window, without OK.
        emit grid.doubleClicked(grid.model()->index(0, 1));
    });
    const std::optional<PickedObject> picked = pickObject(request);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->displayName, "Sales Team");
    EXPECT_FALSE(picked->conversation);

    whenShown([](dialogSelect& dialog) {
        EXPECT_EQ(control<QLineEdit>(dialog, "txtSearchString").text(), "Sales*");
        // The close box returns no pick, as Cancel does.
        dialog.close();
    });
    EXPECT_FALSE(pickObject(request));

    whenShown([](dialogSelect& dialog) {
        // After the close box the text is back to "*", so closing resets it as Cancel does.
        EXPECT_EQ(control<QLineEdit>(dialog, "txtSearchString").text(), "*");
        control<QPushButton>(dialog, "CancelButton").click();
    });
    EXPECT_FALSE(pickObject(request));
    // Every call returns the same dialog instance.
    EXPECT_EQ(&pickerDialog(), &pickerDialog());
}

TEST_F(PageWindowsTest, TheOwnerClassOfServiceAndSchedulePagesShowTheirChoices)
{
    WizardRun run{actionmove, false};
    run.context.set(K::SourceSystem, talvo1);
    run.context.set(K::ObjectId, idOf(talvo1, ObjectKind::Subscriber, "asmith"));
    run.context.set(K::DestinationSystem, talvo2);
    run.sourceConnection = source;
    run.destinationConnection = destination;
    run.pages().addState(makeOwnersRecipientsPage(run), WizardSide::Source);
    // The class of service page is the boundary state, so the owners page is the only source-side
    // page.
    run.pages().addState(makeClassOfServicePage(run), WizardSide::Destination, StateMark::Boundary);
    run.pages().addState(makeSchedulePage(run), WizardSide::Destination);
    PickedObject bob;
    bob.objectId = idOf(talvo1, ObjectKind::Subscriber, "bjones");
    bob.displayName = "Bob Jones";
    PickedObject salesTeam;
    salesTeam.objectId = idOf(talvo1, ObjectKind::PublicList, "salesteam");
    salesTeam.displayName = "Sales Team";
    // Bob answers the owner pick and the first recipient pick, and Sales Team answers the
    // recipient pick after its type changes.
    picker.answers = {bob, bob, salesTeam};

    QStringList seen;
    // Each step acts on the next page window shown, in order. stepsTaken must reach 3 once the run
    // ends.
    ModalScript script(
        run.pages(),
        {
            [&](WizardPageDialog& window) {
                auto& next = control<QPushButton>(window, "cmdNext");
                seen.append(window.windowTitle());
                EXPECT_FALSE(next.isEnabled());
                control<QPushButton>(window, "cmdSelectOwner").click();
                control<QPushButton>(window, "cmdSelectRecipient").click();
                EXPECT_EQ(control<QLineEdit>(window, "txtNewOwner").text(), "Bob Jones");
                EXPECT_TRUE(next.isEnabled());
                // The second recipient type clears the recipient's name, which disables next until
                // the next pick.
                control<QRadioButton>(window, "optionRecipientType2").click();
                EXPECT_TRUE(control<QLineEdit>(window, "txtNewRecipient").text().isEmpty());
                EXPECT_FALSE(next.isEnabled());
                control<QPushButton>(window, "cmdSelectRecipient").click();
                EXPECT_EQ(control<QLineEdit>(window, "txtNewRecipient").text(), "Sales Team");
                EXPECT_TRUE(next.isEnabled());
                EXPECT_TRUE(saveScreenshot(window, QStringLiteral("owners-recipients-page")));
                next.click();
            },
            [&](WizardPageDialog& window) {
                auto& list = control<QComboBox>(window, "comboCOS");
                seen.append(control<QLabel>(window, "lblTitle").text());
                EXPECT_TRUE(control<QRadioButton>(window, "optionCOS").isChecked());
                // talvo2 lists five classes of service, with "Night Shift" preselected as the last
                // default subscriber.
                EXPECT_EQ(list.count(), 5);
                EXPECT_EQ(list.currentText(), "Default Subscriber Night Shift");
                EXPECT_TRUE(saveScreenshot(window, QStringLiteral("class-of-service-page")));
                // Choosing entry 0 files "Default Administrator", as the expectation after the run
                // confirms.
                emit list.activated(0);
                control<QPushButton>(window, "cmdNext").click();
            },
            [&](WizardPageDialog& window) {
                seen.append(control<QComboBox>(window, "comboSchedule").currentText());
                // The schedule page asks for focus on next when shown, and the window gives it to
                // cmdNext.
                EXPECT_EQ(window.focusWidget(), &control<QPushButton>(window, "cmdNext"));
                control<QPushButton>(window, "cmdNext").click();
            },
        });

    // Blocks until the last page's next ends the wizard.
    showWizardModally(run);

    EXPECT_EQ(script.stepsTaken(), 3);
    EXPECT_EQ(seen, QStringList({"Source System: TALVO1 - Owners/Recipients",
                                 "Destination System: TALVO2 - Class of Service", "All Hours"}));
    EXPECT_EQ(run.context.value(K::SourceSystem_Owner).strName, "Bob Jones");
    EXPECT_EQ(run.context.value(K::SourceSystem_Recipient).strObjectId, salesTeam.objectId);
    EXPECT_EQ(run.context.value(K::DestinationSystem_COS).strName, "Default Administrator");
    EXPECT_EQ(run.context.value(K::DestinationSystem_Schedule).strName, "All Hours");
    // The run finishes through next on every page, so it is not marked cancelled.
    EXPECT_FALSE(run.cancelled);
}

} // namespace
} // namespace talvo::objectcontrol::test
