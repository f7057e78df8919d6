/*
 * Drives one action decision page of the wizard, shaped by an ActionDecisionConfig. The user
 * chooses an action from the list and, for actions that name an object, also picks the object; the
 * page builds a decision from both. Each wizard side keeps its own Side record, selected by the
 * side the pages currently serve. The shown entry, object text and conversation label are a single
 * set that the page refills on each visit. A decision is filed into the run on Next and, once
 * filed, is refiled after every later change; Next stays disabled while an object action has no
 * object shown.
 */
#include "objectcontrol/pages/ActionDecisionPage.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "objectcontrol/pages/ObjectPicker.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

// These are text numbers for the window caption and the two conversation labels.
constexpr int moveCaption = 1083;
constexpr int deleteCaption = 1044;
constexpr int sendToGreetingCaption = 1174;
constexpr int attemptTransferCaption = 1175;

const QString greetingConversation = QStringLiteral("PHGreeting");
const QString transferConversation = QStringLiteral("PHTransfer");

// The label beside a picked subscriber or call handler.
QString conversationCaption(const QString& conversation)
{
    // Any other conversation, including an empty one, gets no label.
    if (conversation == greetingConversation)
        return myLoadString(sendToGreetingCaption);
    if (conversation == transferConversation)
        return myLoadString(attemptTransferCaption);
    return {};
}

// Source uses slot 0 of m_sides, and destination uses slot 1.
std::size_t sideIndex(WizardSide side)
{
    return side == WizardSide::Source ? 0 : 1;
}

} // namespace

ActionDecisionPage::ActionDecisionPage(WizardRun& run, const ActionDecisionConfig& config)
    : WizardPage(run, config.formName), m_config(config)
{
}

bool ActionDecisionPage::objectEntryChosen() const
{
    // The m_chosen test comes first because m_chosen is -1 before any entry has been applied, and
    // chosenAction() indexes entries with it.
    return m_chosen >= 0 && chosenAction().needsObject();
}

const classTVC& ActionDecisionPage::decision() const
{
    return m_sides.at(sideIndex(run().pages().servedSide())).decision;
}

ActionDecisionPage::Side& ActionDecisionPage::shownSide()
{
    return m_sides.at(sideIndex(run().pages().servedSide()));
}

const ActionEntry& ActionDecisionPage::chosenAction() const
{
    return ActionEntry::of(m_config.entries.at(m_chosen));
}

void ActionDecisionPage::chooseEntry(int index)
{
    // The handler name is passed to runHandler; the work itself is done by applyEntry.
    runHandler("comboAction_Click", [this, index] { applyEntry(index); });
}

void ActionDecisionPage::selectObject()
{
    runHandler("cmdSelect_Click", [this] { pickTarget(); });
}

void ActionDecisionPage::onLoad()
{
    // Clearing first stops texts from an earlier load from piling up. The texts are appended in
    // entries order, so index i of m_actionTexts names entry i.
    startAfresh();
    for (const ActionKind kind : m_config.entries)
        m_actionTexts.append(myLoadString(ActionEntry::of(kind).textId));
}

void ActionDecisionPage::onUnload()
{
    startAfresh();
}

// Nothing of an earlier loading, and so of an earlier run, is kept.
void ActionDecisionPage::startAfresh()
{
    m_sides = {};
    m_chosen = -1;
    m_objectText.clear();
    m_conversationText.clear();
    m_actionTexts.clear();
    m_title.clear();
    m_description.clear();
    m_guidance.clear();
}

bool ActionDecisionPage::servesShownState() const
{
    // A source-side-only page does nothing while the destination side is served.
    return m_config.form == PageForm::BothSides || run().pages().servedSide() == WizardSide::Source;
}

void ActionDecisionPage::onActivate()
{
    if (!servesShownState())
        return;
    showTexts(run().pages().servedSide());
    // A side's first visit starts from the default entry. On a return visit, a both-sides page
    // rebuilds the shown state from the side's record, while a source-only page is left untouched.
    if (!shownSide().setUp)
        setUpSide();
    else if (m_config.form == PageForm::BothSides)
        showSideAgain();
    emit changed();
}

void ActionDecisionPage::showTexts(WizardSide side)
{
    const WizardRun& wizard = run();
    const bool destination = wizard.isMove() && side == WizardSide::Destination;
    // Outside a move or a delete, no text is set. Only in a move does the destination side take
    // the destination's server name and guidance.
    if (wizard.isMove()) {
        setCaption(myLoadString(moveCaption));
        m_guidance = myLoadString(destination ? m_config.moveDestinationGuidanceId : m_config.moveSourceGuidanceId);
    } else if (wizard.isDelete()) {
        setCaption(myLoadString(deleteCaption));
        m_guidance = myLoadString(m_config.deleteGuidanceId);
    } else {
        return;
    }
    const QString server = wizard.context.value(destination ? WizardKeys::DestinationSystem : WizardKeys::SourceSystem);
    // The title is the title text, then the server's name, then ")".
    m_title = myLoadString(m_config.titleId) + server + QLatin1Char(')');
    m_description = myLoadString(m_config.descriptionId);
}

void ActionDecisionPage::setUpSide()
{
    Side& side = shownSide();
    // The side's record is reset before the default is applied, so nothing from an earlier setup
    // carries over.
    side = Side{};
    side.setUp = true;
    applyEntry(m_config.defaultIndex());
}

// The side's decision and entry as the side last had them; the text box shows the
// decision's object again.
void ActionDecisionPage::showSideAgain()
{
    // applyEntry clears the object text; it is refilled from the decision afterwards, and Next is
    // checked again against the refilled text.
    applyEntry(entryShownAgain());
    const classTVC& chosen = decision();
    m_objectText = chosen.strName;
    m_conversationText = conversationCaption(chosen.strConversation);
    checkNext();
}

// The call handler and the subscriber entries both name a call handler, so an object
// picked with one stays in the decision when the other is chosen. A return visit shows
// it under the entry it was picked with, which is where the decision sends callers.
int ActionDecisionPage::entryShownAgain()
{
    const Side& side = shownSide();
    // Example from the after-message list: an object is picked with the call handler entry (index
    // 0), and then the subscriber entry (6) is chosen. The name survives because both entries
    // write the call handler type, and the return visit shows index 0.
    const bool keepsPickedObject = side.pickedEntry >= 0 && !side.decision.strName.isEmpty()
                                   && ActionEntry::of(m_config.entries.at(side.entry)).needsObject();
    return keepsPickedObject ? side.pickedEntry : side.entry;
}

void ActionDecisionPage::applyEntry(int index)
{
    // An index out of range is raised as a failure, not clamped.
    if (index < 0 || index >= m_config.entries.size())
        raiseFailure(unspecifiedFailureNumber, m_config.formName + QStringLiteral(" has no entry %1.").arg(index));
    const ActionEntry& action = ActionEntry::of(m_config.entries.at(index));
    Side& side = shownSide();
    classTVC& chosen = side.decision;
    // Only a both-sides page drops the name, and only when the object type changes: call handler
    // to subscriber keeps it, while call handler to interview handler clears it. The object id is
    // left as it is.
    if (action.needsObject() && m_config.form == PageForm::BothSides && chosen.nObjectType != action.objectType)
        chosen.strName.clear();
    chosen.nCustomAction = action.customAction;
    chosen.nObjectType = action.objectType;
    // A nullopt conversation keeps the decision's current one until a pick sets it.
    if (action.conversation)
        chosen.strConversation = *action.conversation;
    // The object's name and id stay until a pick replaces them.
    m_chosen = index;
    side.entry = index;
    // For an object entry this empties the text box, so checkNext disables Next until a pick or
    // showSideAgain fills it again.
    m_objectText.clear();
    m_conversationText.clear();
    fileDecisionAgain();
    checkNext();
    emit entryChosen();
    emit changed();
}

void ActionDecisionPage::pickTarget()
{
    if (!objectEntryChosen())
        return;
    const ActionEntry& action = chosenAction();
    const WizardRun& wizard = run();
    const db::Connection& server =
        wizard.pages().servedSide() == WizardSide::Source ? wizard.sourceConnection : wizard.destinationConnection;
    const std::optional<PickedObject> picked = pickObject(PickRequest::inRun(wizard, action.searchType, server));
    // A cancelled pick changes nothing.
    if (!picked)
        return;
    Side& side = shownSide();
    side.pickedEntry = m_chosen;
    classTVC& chosen = side.decision;
    chosen.strName = picked->displayName;
    // A subscriber pick stores the subscriber's primary call handler id, which matches the call
    // handler object type that this entry writes.
    chosen.strObjectId =
        action.searchType == MarroTVC::objecttypeSubscriber ? picked->primaryCallHandlerId : picked->objectId;
    m_objectText = picked->displayName;
    if (action.conversationFromPick() && picked->conversation) {
        // Any picked conversation other than Greeting becomes the transfer conversation.
        chosen.strConversation =
            *picked->conversation == PickedConversation::Greeting ? greetingConversation : transferConversation;
        m_conversationText = conversationCaption(chosen.strConversation);
    }
    fileDecisionAgain();
    checkNext();
    emit changed();
}

void ActionDecisionPage::onNext()
{
    // The decision is stored only when the topic has a key for the deciding side; with no key,
    // storing is skipped and the side is not marked filed.
    if (servesShownState() && WizardKeys::decision(m_config.topic, run().pages().decisionSide()) != nullptr) {
        run().storeDecision(m_config.topic, decision());
        shownSide().filed = true;
    }
    WizardPage::onNext();
}

void ActionDecisionPage::fileDecisionAgain()
{
    // Before the first Next nothing is stored; after it, each change replaces the stored decision.
    if (shownSide().filed)
        run().storeDecision(m_config.topic, decision());
}

void ActionDecisionPage::checkNext()
{
    // Next is disabled exactly when an object action is chosen and no object text is shown.
    setNextEnabled(!objectEntryChosen() || !m_objectText.isEmpty());
}

} // namespace talvo::objectcontrol
