#pragma once

#include "objectcontrol/pages/DestinationListPage.h"
#include "objectcontrol/wizard/WizardPageDialog.h"

class QComboBox;
class QLabel;
class QRadioButton;

namespace talvo::objectcontrol {

class HeaderBand;

// The window of the class-of-service and schedule pages: the guidance, the option to
// use an existing object of the destination and the list of them.
class DestinationListDialog : public WizardPageDialog {
    Q_OBJECT
public:
    using Logic = DestinationListPage;

protected:
    explicit DestinationListDialog(DestinationListPage& page);

    // The option's caption and the frame's buttons.
    void setCaptions();
    void showPage() override;

private:
    DestinationListPage& m_page;
    HeaderBand* m_header = nullptr;
    QLabel* lblGuidance = nullptr;
    QRadioButton* m_option = nullptr;
    QComboBox* m_list = nullptr;
    QLabel* m_note = nullptr;
};

class frmCOS : public DestinationListDialog {
    Q_OBJECT
public:
    explicit frmCOS(DestinationListPage& page) : DestinationListDialog(page) { completeLoad(); }
    Q_INVOKABLE void frmCOS_Auto_Init() { setCaptions(); }
};

class frmSchedules : public DestinationListDialog {
    Q_OBJECT
public:
    explicit frmSchedules(DestinationListPage& page) : DestinationListDialog(page) { completeLoad(); }
    Q_INVOKABLE void frmSchedules_Auto_Init() { setCaptions(); }
};

} // namespace talvo::objectcontrol
