#pragma once

#include "rostavia/mainwindow/SearchEditor.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace talvo::rostavia {

// The search dialog: the administrator ticks the fields to search by and gives their
// values. What it does lives in SearchEditor; Escape and the title-bar button cancel.
class dlgSearch : public QDialog {
    Q_OBJECT
public:
    explicit dlgSearch(QWidget* parent = nullptr);

    SearchEditor& editor() { return m_editor; }

    // Captions in the current language; the language menu calls it for every loaded window.
    Q_INVOKABLE void dlgSearch_ControlInit();

    void setVisible(bool visible) override;
    void reject() override;

private:
    void buildControls();
    void bindControls();
    void showEditor();
    void focusValueOf(std::size_t field);

    SearchEditor m_editor;
    std::array<QCheckBox*, searchFieldCount> chkQuery{};
    // Text fields only: the type and the node serial number are chosen from lists.
    std::array<QLineEdit*, searchFieldCount> txtFieldValue{};
    QComboBox* comboSubscriberType = nullptr;
    QComboBox* comboRemoteNodeId = nullptr;
    QPlainTextEdit* txtSQLStatement = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdNewSearch = nullptr;
};

// The program's one search dialog: made at its first showing and kept, hidden, after
// OK or Cancel.
dlgSearch& searchDialog();
void unloadSearchDialog();

} // namespace talvo::rostavia
