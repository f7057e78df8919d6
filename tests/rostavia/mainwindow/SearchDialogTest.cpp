/*
 * Drives the dlgSearch dialog through its named child controls: it ticks boxes, types into the
 * field value boxes, picks combo entries and reads the SQL preview box. It then checks what OK or
 * Escape leaves in the request's where-clause dictionary and in the program state's cancel flag.
 * SearchFixture supplies searchDialog, request, programState and storedCondition. Modal exec is
 * driven by zero-delay timers, which fire only once the event loop of exec is running.
 */
#include "rostavia/mainwindow/dlgSearch.h"
#include "tests/rostavia/mainwindow/SearchFixture.h"
#include "tests/rostavia/mainwindow/Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace talvo::rostavia::test {
namespace {

class SearchDialogTest : public SearchFixture {
protected:
    // Runs after each test so that the dialog and its edits do not carry over into the next test.
    ~SearchDialogTest() override { unloadSearchDialog(); }

    template <typename Control>
    static Control* control(const QString& name)
    {
        // findChild matches by type and object name and returns null when no such child exists.
        return searchDialog().findChild<Control*>(name);
    }

    // setText alone does not emit textEdited, because Qt emits that only for user edits, so the
    // signal is sent by hand to reach the dialog as typing would.
    static void typeInto(int field, const QString& text)
    {
        auto* value = control<QLineEdit>(QStringLiteral("txtFieldValue%1").arg(field));
        value->setText(text);
        emit value->textEdited(text);
    }
};

TEST_F(SearchDialogTest, ControlsEditTheSearchAndOkCommitsIt)
{
    dlgSearch& dialog = searchDialog();
    // The captions come from string resources looked up by number.
    EXPECT_EQ(dialog.windowTitle(), myLoadString(1072));
    EXPECT_EQ(control<QCheckBox>("chkQuery0")->text(), myLoadString(1019));
    EXPECT_EQ(control<QPushButton>("cmdNewSearch")->text(), myLoadString(1013));

    // This runs inside the modal loop of exec below; clicking cmdOK ends that loop with Accepted.
    QTimer::singleShot(0, [] {
        control<QCheckBox>("chkQuery0")->click();
        typeInto(0, "n*");
        auto* types = control<QComboBox>("comboSubscriberType");
        types->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the signal is sent by hand, as a user's
        // choice would send it.
        emit types->activated(1);
        control<QCheckBox>("chkQuery5")->click();
        // The preview keeps the star as typed and shows list position 1 as the type value.
        EXPECT_EQ(control<QPlainTextEdit>("txtSQLStatement")->toPlainText(),
                  "(s.Alias LIKE 'n*')  AND (s.SubscriberType = '1') ");
        control<QPushButton>("cmdOK")->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);

    EXPECT_FALSE(programState().fDialogCanceled);
    EXPECT_EQ(request().dictWhereClauses().keys(), (QList<QString>{"Alias", "SubscriberType"}));
    // The stored value has the star turned into a percent sign: n* becomes n%.
    EXPECT_EQ(storedCondition(request().dictWhereClauses(), "Alias").values, QList<QVariant>{"n%"});
}

TEST_F(SearchDialogTest, EscapeCancelsAndTheNextShowingKeepsTheEdits)
{
    request().dictWhereClauses().add("LastName", QVariant::fromValue(BoundSql{"s.LastName LIKE ?", {"Sm%"}}));
    dlgSearch& dialog = searchDialog();
    QTimer::singleShot(0, [] {
        // The stored pattern Sm% is shown in field 3 as Sm*.
        EXPECT_EQ(control<QLineEdit>("txtFieldValue3")->text(), "Sm*");
        typeInto(3, "Jo*");
        control<QCheckBox>("chkQuery1")->click();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&searchDialog(), &escape);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(programState().fDialogCanceled);
    // Escape leaves the request exactly as it was before the dialog opened.
    EXPECT_EQ(request().dictWhereClauses().keys(), QList<QString>{"LastName"});
    EXPECT_EQ(storedCondition(request().dictWhereClauses(), "LastName").values, QList<QVariant>{"Sm%"});

    // Showing the dialog again brings back the cancelled edits and not the stored request. Field 1
    // is ticked with its default star, which gives the DisplayName term.
    dialog.show();
    EXPECT_TRUE(control<QCheckBox>("chkQuery3")->isChecked());
    EXPECT_EQ(control<QLineEdit>("txtFieldValue3")->text(), "Jo*");
    EXPECT_TRUE(control<QCheckBox>("chkQuery1")->isChecked());
    EXPECT_EQ(control<QPlainTextEdit>("txtSQLStatement")->toPlainText(),
              "(s.LastName LIKE 'Jo*')  AND (s.DisplayName LIKE '*') ");
}

TEST_F(SearchDialogTest, BridgeRowsAreHiddenWithoutBridgeNetworking)
{
    // Without bridge networking, the bridge rows (chkQuery6 and the node combo) are hidden, while
    // the subscriber type row stays.
    programState().fBridgeNetworking = false;
    dlgSearch& dialog = searchDialog();
    dialog.show();
    EXPECT_TRUE(control<QCheckBox>("chkQuery6")->isHidden());
    EXPECT_TRUE(control<QComboBox>("comboRemoteNodeId")->isHidden());
    EXPECT_FALSE(control<QCheckBox>("chkQuery5")->isHidden());
}

TEST_F(SearchDialogTest, Screenshot)
{
    dlgSearch& dialog = searchDialog();
    dialog.setWindowTitle(talvo1 + myLoadString(1003));
    dialog.show();
    control<QCheckBox>("chkQuery0")->click();
    typeInto(0, "sm*");
    auto* types = control<QComboBox>("comboSubscriberType");
    types->setCurrentIndex(1);
    emit types->activated(1);
    control<QCheckBox>("chkQuery5")->click();
    auto* nodes = control<QComboBox>("comboRemoteNodeId");
    // Sends activated for position 0, which picks the first node in the list.
    emit nodes->activated(0);
    control<QCheckBox>("chkQuery7")->click();

    // The image is written under the build folder's screenshots directory.
    EXPECT_TRUE(saveScreenshot(dialog, QStringLiteral("search-dialog")));
}

} // namespace
} // namespace talvo::rostavia::test
