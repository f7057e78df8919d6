#pragma once

#include "objectcontrol/wizard/WizardPage.h"
#include "objectcontrol/wizard/WizardRun.h"

#include <QList>

namespace talvo::objectcontrol::test {

// A page that records what the page list does with it.
class RecordingPage : public WizardPage {
public:
    RecordingPage(WizardRun& run, const QString& formName) : WizardPage(run, formName) {}

    int loads = 0;
    int activations = 0;
    int unloads = 0;
    // The side the shown state served, at each activation.
    QList<WizardSide> servedSides;

protected:
    void onLoad() override { ++loads; }
    void onActivate() override
    {
        ++activations;
        servedSides.append(run().pages().servedSide());
    }
    void onUnload() override { ++unloads; }
};

// Stands in for a decision page: files its decision when Next is pressed.
class DecisionPageDouble : public RecordingPage {
public:
    DecisionPageDouble(WizardRun& run, const QString& formName, DecisionTopic topic, classTVC decision = {})
        : RecordingPage(run, formName), m_topic(topic), m_decision(std::move(decision))
    {
    }

    void decide(const classTVC& decision) { m_decision = decision; }

protected:
    void onNext() override
    {
        run().storeDecision(m_topic, m_decision);
        RecordingPage::onNext();
    }

private:
    DecisionTopic m_topic;
    classTVC m_decision;
};

// A move-shaped list: the decision page on both sides of the boundary page, between a
// first and a last page.
inline void addTwoSidedStates(PageList& pages, const std::shared_ptr<WizardPage>& first,
                              const std::shared_ptr<WizardPage>& decision, const std::shared_ptr<WizardPage>& boundary,
                              const std::shared_ptr<WizardPage>& last)
{
    pages.addState(first, WizardSide::Source);
    pages.addState(decision, WizardSide::Source);
    pages.addState(boundary, WizardSide::Source, StateMark::Boundary);
    pages.addState(decision, WizardSide::Destination);
    pages.addState(last, WizardSide::Destination);
}

// A decision with the given action, target name and conversation.
inline classTVC decisionOf(qint32 action, const QString& name = {}, qint32 objectType = 0,
                           const QString& objectId = {}, const QString& conversation = {})
{
    classTVC decision;
    decision.nCustomAction = action;
    decision.strName = name;
    decision.nObjectType = objectType;
    decision.strObjectId = objectId;
    decision.strConversation = conversation;
    return decision;
}

} // namespace talvo::objectcontrol::test
