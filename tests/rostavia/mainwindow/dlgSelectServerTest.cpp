/*
 * Tests dlgSelectServer through ServerDialogFixture, which supplies serverDialog(), serverName and
 * the picker hooks. Steps taken while the dialog is modal are queued with whenShown and run once
 * the dialog's own event loop starts. Choosing a server takes two OK clicks, the first testing the
 * connection and the second confirming it. The tests follow the dialog from empty list to tested
 * server, through Escape, through a picker that replaces an unreachable server in openTalvoDB, and
 * through cancel followed by a second pick on the same dialog.
 */
#include "rostavia/mainwindow/dlgSelectServer.h"
#include "tests/rostavia/mainwindow/ServerDialogFixture.h"
#include "tests/rostavia/mainwindow/Screenshot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace talvo::rostavia::test {
namespace {

class dlgSelectServerTest : public ServerDialogFixture {
protected:
    // What the administrator does once the modal dialog is up.
    static void whenShown(std::function<void(dlgSelectServer&)> actions)
    {
        // A zero-delay single shot fires only when an event loop runs, here the modal loop of the
        // call under test; the actions are moved into the lambda so they outlive whenShown.
        QTimer::singleShot(0, [actions = std::move(actions)] { actions(serverDialog()); });
    }

    static void pickTyped(dlgSelectServer& dialog, const QString& server)
    {
        dialog.findChild<QLineEdit*>(QStringLiteral("txtServer"))->setText(server);
        QPushButton* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOk"));
        ok->click(); // tests the connection
        ok->click(); // confirms the tested server
    }
};

TEST_F(dlgSelectServerTest, ControlsShowTheSelection)
{
    dlgSelectServer& dialog = serverDialog();
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstServers"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOk"));
    // Before any tick the list is empty and OK is disabled, as nothing is chosen.
    EXPECT_EQ(dialog.windowTitle(), dialog.selection().caption());
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(ok->isEnabled());

    // Row 1 holds serverName once the servers are listed; choosing it enables OK.
    dialog.selection().listServersOnFirstTick();
    list->setCurrentRow(1);
    EXPECT_EQ(list->currentItem()->text(), serverName);
    EXPECT_TRUE(ok->isEnabled());

    // A double click tests the chosen server: OK takes text 1057 and the status shows text 1073
    // followed by the server name.
    emit list->itemDoubleClicked(list->currentItem());
    EXPECT_EQ(ok->text(), text(1057));
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtStatus"))->toPlainText(),
              text(1073) + serverName);
}

TEST_F(dlgSelectServerTest, EscapeDoesNotCloseTheDialog)
{
    dlgSelectServer& dialog = serverDialog();
    dialog.show();
    // Escape leaves the dialog open, and the title bar has no close button either.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(dlgSelectServerTest, UnreachableServerIsReplacedByThePickedOne)
{
    // With the dialog as picker, openTalvoDB asks it for another server when GONE cannot be
    // opened, and writes the pick back into server.
    installServerDialogAsPicker();
    whenShown([](dlgSelectServer& dialog) { pickTyped(dialog, serverName); });

    db::Connection conn;
    QString server = QStringLiteral("GONE");
    EXPECT_TRUE(openTalvoDB(conn, server));

    EXPECT_EQ(server, serverName);
    EXPECT_EQ(conn.state(), db::ObjectState::Open);
    // The picked server is remembered and the dialog is hidden again.
    EXPECT_EQ(rememberedServer(), serverName);
    EXPECT_FALSE(serverDialog().isVisible());
}

TEST_F(dlgSelectServerTest, PickerAnswersNothingAfterCancelAndKeepsTheDialogAsLeft)
{
    installServerDialogAsPicker();
    whenShown([](dlgSelectServer& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("txtServer"))->setText(QStringLiteral("typed"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    // Cancel makes the picker return nullopt and sets fDialogCanceled.
    EXPECT_EQ(serverPicker()(), std::nullopt);
    EXPECT_TRUE(programState().fDialogCanceled);

    whenShown([](dlgSelectServer& dialog) {
        // The same dialog comes up again with the text typed before the cancel still there.
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txtServer"))->text(), QStringLiteral("typed"));
        pickTyped(dialog, serverName);
    });
    EXPECT_EQ(serverPicker()(), serverName);
}

TEST_F(dlgSelectServerTest, Screenshot)
{
    // The tested-server state from ControlsShowTheSelection, shown and saved as a picture.
    dlgSelectServer& dialog = serverDialog();
    dialog.selection().listServersOnFirstTick();
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstServers"));
    list->setCurrentRow(1);
    emit list->itemDoubleClicked(list->currentItem());
    dialog.show();

    EXPECT_TRUE(saveScreenshot(dialog, QStringLiteral("server-dialog")));
}

} // namespace
} // namespace talvo::rostavia::test
