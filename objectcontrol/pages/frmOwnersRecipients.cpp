/*
 * Builds the owner frame and the recipient frame from two tables of control names and caption
 * numbers. Each frame has one radio button per type option in a button group, a read-only name
 * field and a select button. Clicks on a type option or on the select button go to the page
 * together with the frame's role. The page keeps the choices, and showRole reads them back into
 * the controls. Captions are set once by frmOwnersRecipients_Auto_Init, while showPage sets the
 * frame titles, the checked type and the shown name every time the page is shown.
 */
#include "objectcontrol/pages/frmOwnersRecipients.h"

#include "common/localize/Localize.h"
#include "objectcontrol/wizard/PagePanels.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace talvo::objectcontrol {
namespace {

using Role = OwnersRecipientsPage::Role;

// The two options of a frame: the object type each stands for, its caption and the
// end of its name.
struct TypeOption {
    // Used as the button's id in the frame's button group, so that a button can be found and
    // reported by its type.
    MarroTVC::enumObjectType type;
    int caption;
    const char* nameEnd;
};
// The order sets the columns: the subscriber option in column 0 and the list option in column 1.
// nameEnd is appended to the frame's option name, giving "optionOwnerType1" and
// "optionOwnerType2".
constexpr TypeOption typeOptions[] = {{MarroTVC::objecttypeSubscriber, 1141, "1"},
                                      {MarroTVC::objecttypePublicDistributionList, 1092, "2"}};

// The names of one frame's controls and the string numbers of its captions.
struct RoleNames {
    const char* frame;
    const char* typeOption;
    const char* label;
    const char* name;
    const char* select;
    int labelCaption;
    int selectCaption;
};
constexpr RoleNames ownerNames{"frameOwner", "optionOwnerType", "Label1", "txtNewOwner", "cmdSelectOwner", 1091, 1097};
constexpr RoleNames recipientNames{"frameRecipient", "optionRecipientType", "Label2", "txtNewRecipient",
                                   "cmdSelectRecipient", 1093, 1098};

// Any role other than Owner gets the recipient's names.
const RoleNames& namesOf(Role role)
{
    return role == Role::Owner ? ownerNames : recipientNames;
}

} // namespace

// The owner frame is placed above the recipient frame. completeLoad runs last, after every control
// exists.
frmOwnersRecipients::frmOwnersRecipients(OwnersRecipientsPage& page) : WizardPageDialog(page), m_page(page)
{
    m_header = new HeaderBand(this);
    body().addWidget(m_header);
    m_owner = buildRole(Role::Owner);
    m_recipient = buildRole(Role::Recipient);
    auto* frames = new QVBoxLayout;
    frames->setContentsMargins(9, 9, 9, 9);
    frames->addWidget(m_owner.frame);
    frames->addWidget(m_recipient.frame);
    frames->addStretch(1);
    body().addLayout(frames, 1);
    completeLoad();
}

frmOwnersRecipients::RoleControls frmOwnersRecipients::buildRole(Role role)
{
    const RoleNames& names = namesOf(role);
    RoleControls controls;
    controls.frame = new QGroupBox(this);
    // Parented to the frame, so it is deleted together with the frame.
    controls.types = new QButtonGroup(controls.frame);
    controls.label = new QLabel(controls.frame);
    controls.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    controls.name = new QLineEdit(controls.frame);
    // Shows the choice; only the picker changes it.
    controls.name->setReadOnly(true);
    controls.select = new QPushButton(controls.frame);
    // Keeps the button from becoming the dialog's default button when it has focus, so Enter does
    // not open the picker.
    controls.select->setAutoDefault(false);
    // The same width in both frames, so that the two names line up.
    controls.select->setMinimumWidth(150);
    controls.frame->setObjectName(QLatin1String(names.frame));
    controls.label->setObjectName(QLatin1String(names.label));
    controls.name->setObjectName(QLatin1String(names.name));
    controls.select->setObjectName(QLatin1String(names.select));

    auto* grid = new QGridLayout(controls.frame);
    int column = 0;
    for (const TypeOption& option : typeOptions) {
        auto* button = new QRadioButton(controls.frame);
        button->setObjectName(QLatin1String(names.typeOption) + QLatin1String(option.nameEnd));
        controls.types->addButton(button, option.type);
        // The options fill row 0. The label, name and button fill columns 0 to 2 of row 1, so the
        // label shares column 0 with the first option.
        grid->addWidget(button, 0, column++);
    }
    grid->addWidget(controls.label, 1, 0);
    grid->addWidget(controls.name, 1, 1);
    grid->addWidget(controls.select, 1, 2);
    // Only the name column takes extra width.
    grid->setColumnStretch(1, 1);

    // The page is the connection's context, so the connection ends when the page is destroyed. The
    // lambda captures the role, so one slot serves both frames. The clicked id is the object type
    // given in addButton.
    connect(controls.types, &QButtonGroup::idClicked, &m_page,
            [this, role](int type) { m_page.chooseType(role, type); });
    connect(controls.select, &QPushButton::clicked, &m_page, [this, role] { m_page.selectObject(role); });
    return controls;
}

void frmOwnersRecipients::frmOwnersRecipients_Auto_Init()
{
    setRoleCaptions(Role::Owner);
    setRoleCaptions(Role::Recipient);
    setFrameCaptions();
}

void frmOwnersRecipients::setRoleCaptions(Role role)
{
    const RoleNames& names = namesOf(role);
    const RoleControls& controls = controlsOf(role);
    for (const TypeOption& option : typeOptions)
        controls.types->button(option.type)->setText(myLoadString(option.caption));
    controls.label->setText(myLoadString(names.labelCaption));
    controls.select->setText(myLoadString(names.selectCaption));
}

void frmOwnersRecipients::showPage()
{
    WizardPageDialog::showPage();
    m_header->setTexts(m_page.title(), m_page.description());
    showRole(Role::Owner);
    showRole(Role::Recipient);
}

void frmOwnersRecipients::showRole(Role role)
{
    const RoleControls& controls = controlsOf(role);
    const RoleChoice& choice = m_page.choice(role);
    controls.frame->setTitle(m_page.frameCaption(role));
    // When the choice's type matches no button, nothing is checked anew and the frame keeps its
    // previous check.
    if (QAbstractButton* selected = controls.types->button(choice.objectType()))
        selected->setChecked(true);
    controls.name->setText(choice.shownName());
}

} // namespace talvo::objectcontrol
