/*
 * Runs the owners/recipients page. Two RoleChoice records, one for the owner and one for the
 * recipient, each keep the chosen type, name and id in a classTVC decision. They are reset only on
 * the first activation after onLoad, so coming back to the page keeps the picks. Each activation
 * reloads the texts for a move or a delete and recomputes Next. chooseType and selectObject run
 * inside runHandler under the control's handler names, and onNext files both decisions with the
 * run.
 */
#include "objectcontrol/pages/OwnersRecipientsPage.h"

#include "common/localize/Localize.h"
#include "objectcontrol/pages/ObjectPicker.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

// The texts of the page for a move and for a delete, by string number.
struct PageTexts {
    int captionStart;
    int title;
    int description;
    int ownerFrame;
    int recipientFrame;
};

// In the struct's order: caption start, title, description, owner frame, recipient frame.
constexpr PageTexts moveTexts{1137, 1110, 1073, 1108, 1113};
constexpr PageTexts deleteTexts{1146, 1109, 1070, 1107, 1111};

// The caption is the start text, then the first object's source system, then this ending.
const QString captionEnd = QStringLiteral(" - Owners/Recipients");

} // namespace

void RoleChoice::reset()
{
    m_shownName.clear();
    // Clears the earlier name and id before the type is set.
    m_decision = classTVC();
    m_decision.nObjectType = MarroTVC::objecttypeSubscriber;
}

void RoleChoice::chooseType(qint32 objectType)
{
    // Choosing the type already selected keeps the current pick.
    if (objectType == m_decision.nObjectType)
        return;
    // The earlier pick stays in the record until the next one replaces it; the empty
    // name keeps Next disabled meanwhile.
    m_shownName.clear();
    m_decision.nObjectType = objectType;
}

void RoleChoice::take(const PickedObject& picked)
{
    // The display name alone decides isChosen, so a pick with an empty display name leaves the
    // role unchosen.
    m_shownName = picked.displayName;
    m_decision.strName = picked.displayName;
    m_decision.strObjectId = picked.objectId;
}

OwnersRecipientsPage::OwnersRecipientsPage(WizardRun& run) : WizardPage(run, QStringLiteral("frmOwnersRecipients"))
{
}

void OwnersRecipientsPage::onLoad()
{
    m_setUp = false;
}

void OwnersRecipientsPage::onActivate()
{
    initText();
    if (!m_setUp) {
        m_owner.reset();
        m_recipient.reset();
        m_setUp = true;
    }
    checkNext();
    emit changed();
}

void OwnersRecipientsPage::initText()
{
    const PageTexts& texts = run().isMove() ? moveTexts : deleteTexts;
    const QString source = run().firstObject().value(WizardKeys::SourceSystem);
    setCaption(myLoadString(texts.captionStart) + source + captionEnd);
    m_title = myLoadString(texts.title);
    m_description = myLoadString(texts.description);
    m_ownerFrameCaption = myLoadString(texts.ownerFrame);
    m_recipientFrameCaption = myLoadString(texts.recipientFrame);
}

void OwnersRecipientsPage::checkNext()
{
    setNextEnabled(m_owner.isChosen() && m_recipient.isChosen());
}

void OwnersRecipientsPage::chooseType(Role role, qint32 objectType)
{
    // Both roles share the body below; only the handler name differs.
    runHandler(role == Role::Owner ? "optionOwnerType_Click" : "optionRecipientType_Click", [&] {
        choiceOf(role).chooseType(objectType);
        checkNext();
        emit changed();
    });
}

void OwnersRecipientsPage::selectObject(Role role)
{
    runHandler(role == Role::Owner ? "cmdSelectOwner_Click" : "cmdSelectRecipient_Click", [&] {
        RoleChoice& choice = choiceOf(role);
        step([&] {
            PickRequest request = PickRequest::inRun(run(), MarroTVC::enumObjectType(choice.objectType()),
                                                     run().sourceConnection);
            // Owners and recipients are picked without the greeting/transfer choice.
            request.offerConversation = false;
            // A cancelled pick returns nothing and leaves the choice as it was.
            if (const std::optional<PickedObject> picked = pickObject(request))
                choice.take(*picked);
        });
        checkNext();
        emit changed();
    });
}

void OwnersRecipientsPage::onNext()
{
    // Returning early skips WizardPage::onNext, so the wizard stays on this page and nothing is
    // filed.
    if (!m_owner.isChosen() || !m_recipient.isChosen())
        return;
    run().storeDecision(DecisionTopic::Owner, m_owner.decision());
    run().storeDecision(DecisionTopic::Recipient, m_recipient.decision());
    WizardPage::onNext();
}

} // namespace talvo::objectcontrol
