#pragma once

#include "rostavia/mainwindow/ServerSelection.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace talvo::rostavia {

// The server dialog: the administrator picks or types a server of the workstation's
// domain, tests the connection to it and confirms it. It closes only through OK and
// Cancel; what it does lives in ServerSelection.
class dlgSelectServer : public QDialog {
    Q_OBJECT
public:
    explicit dlgSelectServer(ServerSelection::ServerLister listServers = {}, QWidget* parent = nullptr);

    ServerSelection& selection() { return m_selection; }

    // Captions in the current language; the language menu calls it for every loaded window.
    Q_INVOKABLE void dlgSelectServer_ControlInit();

    // Escape does not close the dialog.
    void reject() override {}

private:
    void buildControls();
    void bindControls();
    void showSelection();
    void showServers();
    void showBusy(bool busy);

    ServerSelection m_selection;
    QLabel* Label1 = nullptr;
    QLineEdit* txtServer = nullptr;
    QListWidget* lstServers = nullptr;
    QPlainTextEdit* txtStatus = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdRefresh = nullptr;
};

// The program's one server dialog: made at its first showing and kept, hidden, after
// OK or Cancel, so that a later showing finds it as it was left.
dlgSelectServer& serverDialog();
// Destroys the dialog, so that its next showing lists the servers anew.
void unloadServerDialog();
// Makes the dialog the picker that the database open offers when a server cannot be
// reached: the tested server after OK, none after Cancel.
void installServerDialogAsPicker();

} // namespace talvo::rostavia
