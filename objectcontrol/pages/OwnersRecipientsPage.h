#pragma once

#include "objectcontrol/interface/classTVC.h"
#include "objectcontrol/wizard/WizardPage.h"

#include <QString>

namespace talvo::objectcontrol {

struct PickedObject;

// One of the owners page's two choices: the subscriber or public distribution list
// that takes over the owner's or the recipient's role.
class RoleChoice {
public:
    // objecttypeSubscriber or objecttypePublicDistributionList.
    qint32 objectType() const { return m_decision.nObjectType; }
    // The chosen object's name; empty while nothing is chosen for the selected type.
    const QString& shownName() const { return m_shownName; }
    bool isChosen() const { return !m_shownName.isEmpty(); }
    const classTVC& decision() const { return m_decision; }

    // A subscriber to be chosen, nothing chosen yet.
    void reset();
    // Another type empties the choice; the same type changes nothing.
    void chooseType(qint32 objectType);
    void take(const PickedObject& picked);

private:
    QString m_shownName;
    classTVC m_decision;
};

// The page logic of frmOwnersRecipients, a source-side page of both wizards: the
// administrator picks, through the object picker, who becomes the owner and who the
// recipient of what the moved or deleted subscriber owned or received on the source
// server. Next is enabled only when both are chosen, and files both decisions.
class OwnersRecipientsPage : public WizardPage {
    Q_OBJECT
public:
    enum class Role { Owner, Recipient };

    explicit OwnersRecipientsPage(WizardRun& run);

    const RoleChoice& choice(Role role) const { return role == Role::Owner ? m_owner : m_recipient; }
    const QString& title() const { return m_title; }
    const QString& description() const { return m_description; }
    const QString& frameCaption(Role role) const
    {
        return role == Role::Owner ? m_ownerFrameCaption : m_recipientFrameCaption;
    }

    // optionOwnerType_Click, optionRecipientType_Click.
    void chooseType(Role role, qint32 objectType);
    // cmdSelectOwner_Click, cmdSelectRecipient_Click: a search on the source server.
    void selectObject(Role role);

protected:
    void onLoad() override;
    void onActivate() override;
    void onNext() override;

private:
    RoleChoice& choiceOf(Role role) { return role == Role::Owner ? m_owner : m_recipient; }
    void initText();
    void checkNext();

    RoleChoice m_owner;
    RoleChoice m_recipient;
    bool m_setUp = false;
    QString m_title;
    QString m_description;
    QString m_ownerFrameCaption;
    QString m_recipientFrameCaption;
};

} // namespace talvo::objectcontrol
