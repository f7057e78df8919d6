#pragma once

#include "rostavia/agencies/AgencyEditor.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace talvo::rostavia {

// The agency dialog: the administrator names a new agency, and OK creates it while the
// status line tells each step. The extension-range list and its buttons sit below,
// hidden. What it does lives in AgencyEditor; Cancel, Escape and the title bar's close
// cancel, except while an agency is being created.
class dlgAgency : public QDialog {
    Q_OBJECT
public:
    explicit dlgAgency(QWidget* parent = nullptr);

    AgencyEditor& editor() { return m_editor; }

    // Captions in the current language; the language menu calls it for every loaded window.
    Q_INVOKABLE void dlgAgency_ControlInit();

    void setVisible(bool visible) override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void bindControls();
    void showEditor();
    void showRanges();
    // The focus left the name box for another control of the dialog.
    void validateNameOnLeaving(Qt::FocusReason reason);

    AgencyEditor m_editor;
    QLabel* lblAgencyName = nullptr;
    QLineEdit* txtAgencyName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblStatus = nullptr;
    QListWidget* lstExtensionRanges = nullptr;
    QPushButton* cmdExtensionRangeAdd = nullptr;
    QPushButton* cmdExtensionRangeChange = nullptr;
    QPushButton* cmdExtensionRangeRemove = nullptr;
};

// The program's one agency dialog: made at its first use and kept, hidden, after OK or
// Cancel, so that it keeps its mode.
dlgAgency& agencyDialog();
void unloadAgencyDialog();

} // namespace talvo::rostavia
