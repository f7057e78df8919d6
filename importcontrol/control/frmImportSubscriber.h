#pragma once

#include "importcontrol/control/ImportSubscriberEditor.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace talvo::importcontrol {

// The Import Subscriber dialog: the directory user's data, the extension and template
// to import it with and, on a server with bridge networking, its node serial number and
// legacy mailbox id. What it does lives in ImportSubscriberEditor.
class frmImportSubscriber : public QDialog {
    Q_OBJECT
public:
    explicit frmImportSubscriber(ImportSubscriberEditor& editor, QWidget* parent = nullptr);

    // Captions in the current language, the fields emptied; run when the dialog loads.
    void frmImportSubscriber_ControlInit();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void bindControls();
    void showEditor();
    void focusField(ImportSubscriberEditor::Field field);
    // The key code a key press gives the node serial number box; none for keys that only
    // move or end the edit.
    static std::optional<int> keyCodeOf(const QKeyEvent& event);

    ImportSubscriberEditor& m_editor;
    QGroupBox* m_subscriberSection = nullptr;
    QGroupBox* m_exchangeSection = nullptr;
    QGroupBox* m_bridgeSection = nullptr;
    QLabel* lblFirstName = nullptr;
    QLabel* lblLastName = nullptr;
    QLabel* lblDisplayName = nullptr;
    QLabel* lblExtension = nullptr;
    QLabel* lblTemplate = nullptr;
    QLabel* lblAlias = nullptr;
    QLabel* lblServer = nullptr;
    QLabel* lblMailstore = nullptr;
    QLabel* lblNodeSerialNumber = nullptr;
    QLabel* lblLegacyMailboxId = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtDisplayName = nullptr;
    QLineEdit* maskedboxExtension = nullptr;
    QComboBox* comboTemplate = nullptr;
    QLineEdit* txtAlias = nullptr;
    QLineEdit* txtServer = nullptr;
    QLineEdit* txtMailstore = nullptr;
    QComboBox* comboTalvoNodeSerialNumber = nullptr;
    QLineEdit* maskedboxLegacyMailboxId = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace talvo::importcontrol
