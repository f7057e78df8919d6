/*
 * Maps a decision topic and a side to its key of WizardKeys, and merges one context's items into
 * another.
 */
#include "objectcontrol/wizard/WizardContext.h"

namespace talvo::objectcontrol {

const ContextKey<classTVC>* WizardKeys::decision(DecisionTopic topic, WizardSide side)
{
    const bool source = side == WizardSide::Source;
    // Each topic gives its side's key, or null where that side has no decision; Owner on
    // Destination gives null, CallerInput gives a key on either side.
    switch (topic) {
    case DecisionTopic::Owner:
        return source ? &SourceSystem_Owner : nullptr;
    case DecisionTopic::Recipient:
        return source ? &SourceSystem_Recipient : nullptr;
    case DecisionTopic::CallerInput:
        return source ? &SourceSystem_CallerInput : &DestinationSystem_CallerInput;
    case DecisionTopic::AfterMessage:
        return source ? &SourceSystem_AfterMessage : &DestinationSystem_AfterMessage;
    case DecisionTopic::AfterGreeting:
        return source ? &SourceSystem_AfterGreeting : &DestinationSystem_AfterGreeting;
    case DecisionTopic::SubscriberExit:
        return source ? &SourceSystem_SubscriberExit : &DestinationSystem_SubscriberExit;
    case DecisionTopic::DirectoryHandler:
        return source ? &SourceSystem_DirectoryHandler : nullptr;
    case DecisionTopic::ClassOfService:
        return source ? nullptr : &DestinationSystem_COS;
    case DecisionTopic::Schedule:
        return source ? nullptr : &DestinationSystem_Schedule;
    }
    // Reached only for a value outside the enum's named topics.
    return nullptr;
}

void WizardContext::takeItemsOf(const WizardContext& other)
{
    // An existing key's item is replaced and a new key is added; keys found only in this context
    // stay untouched.
    for (const auto& [key, item] : other.m_items.entries()) {
        if (m_items.exists(key))
            m_items.replace(key, item);
        else
            m_items.add(key, item);
    }
}

} // namespace talvo::objectcontrol
