#pragma once

#include "objectcontrol/pages/ObjectPicker.h"
#include "objectcontrol/pages/PickerRowsModel.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace talvo::objectcontrol {

// The object picker's window: the "Search By" frame with its field list, text and
// Search button, the conversation choice, the grid of results and OK and Cancel. What
// it does lives in ObjectPicker; pickObject shows the process's one instance.
class dialogSelect : public QDialog {
    Q_OBJECT
public:
    explicit dialogSelect(QWidget* parent = nullptr);
    ~dialogSelect() override;

    ObjectPicker& picker() { return m_picker; }

    // Captions in the current language; the control's language switch calls it by name
    // on every loaded window, this one also while it is hidden.
    Q_INVOKABLE void dialogSelect_Auto_Init();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape is Cancel.
    void reject() override;

private:
    void buildControls();
    void bindControls();
    void showPicker();
    void showRows();
    void search();

    ObjectPicker m_picker;
    // Declared after the picker it reads, so that it ends first: the grid lets go of it
    // then, and the window hidden as it ends asks nothing of the picker.
    PickerRowsModel m_rows{m_picker};
    QGroupBox* frameSearchExtended = nullptr;
    QComboBox* comboSearchBy = nullptr;
    QLineEdit* txtSearchString = nullptr;
    QPushButton* cmdSearch = nullptr;
    QComboBox* comboConversation = nullptr;
    QTableView* myGrid = nullptr;
    QLabel* lblFailure = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

// The process's picker window, made at its first use and kept, hidden, between uses.
dialogSelect& pickerDialog();

} // namespace talvo::objectcontrol
