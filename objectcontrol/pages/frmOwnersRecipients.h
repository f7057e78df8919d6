#pragma once

#include "objectcontrol/pages/OwnersRecipientsPage.h"
#include "objectcontrol/wizard/WizardPageDialog.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace talvo::objectcontrol {

class HeaderBand;

// The owners and recipients page's window: a frame for the owner and one for the
// recipient, each with the choice between a subscriber and a public distribution
// list, the chosen name and the button that opens the object picker.
class frmOwnersRecipients : public WizardPageDialog {
    Q_OBJECT
public:
    using Logic = OwnersRecipientsPage;
    explicit frmOwnersRecipients(OwnersRecipientsPage& page);

    Q_INVOKABLE void frmOwnersRecipients_Auto_Init();

protected:
    void showPage() override;

private:
    using Role = OwnersRecipientsPage::Role;

    // The controls of one frame.
    struct RoleControls {
        QGroupBox* frame = nullptr;
        QButtonGroup* types = nullptr;
        QLabel* label = nullptr;
        QLineEdit* name = nullptr;
        QPushButton* select = nullptr;
    };

    RoleControls buildRole(Role role);
    const RoleControls& controlsOf(Role role) const { return role == Role::Owner ? m_owner : m_recipient; }
    void setRoleCaptions(Role role);
    void showRole(Role role);

    OwnersRecipientsPage& m_page;
    HeaderBand* m_header = nullptr;
    RoleControls m_owner;
    RoleControls m_recipient;
};

} // namespace talvo::objectcontrol
