#pragma once

#include "objectcontrol/interface/classTVC.h"
#include "objectcontrol/pages/ActionDecisionConfig.h"
#include "objectcontrol/wizard/WizardPage.h"

#include <QString>
#include <QStringList>

#include <array>

namespace talvo::objectcontrol {

// A wizard page on which the administrator chooses what replaces one kind of routing
// that leads to the moved or deleted object (or, on the destination side of a move,
// away from it): an action from the page's list and, for an action that sends callers
// to an object, that object, picked on the server the side is about. Next files the
// decision under the page's key for the side; once filed, every later change of that
// side's decision is filed at once, so the engines read it as the page last had it.
//
// Each loading starts afresh: a side's first showing sets it up with the default
// action, whatever an earlier run chose.
class ActionDecisionPage : public WizardPage {
    Q_OBJECT
public:
    ActionDecisionPage(WizardRun& run, const ActionDecisionConfig& config);

    const ActionDecisionConfig& config() const { return m_config; }

    // The window's texts for the wizard and the side shown.
    const QString& title() const { return m_title; }
    const QString& description() const { return m_description; }
    const QString& guidance() const { return m_guidance; }

    // The action list's texts, in the language of the page's loading.
    const QStringList& actionTexts() const { return m_actionTexts; }
    // The entry chosen; -1 before the first showing.
    int chosenEntry() const { return m_chosen; }
    // The chosen action needs an object: the Select button, the object's text box and
    // the conversation label are shown.
    bool objectEntryChosen() const;
    // The text box: the picked object's name, empty until an object is picked for the
    // chosen action.
    const QString& objectText() const { return m_objectText; }
    // "Send to greeting for" or "Attempt transfer for" beside a picked subscriber or
    // call handler; empty otherwise.
    const QString& conversationText() const { return m_conversationText; }
    // The decision of the side shown.
    const classTVC& decision() const;

    // The administrator chooses an entry of the action list.
    void chooseEntry(int index);
    // The Select button: the object picker, searching the server of the side shown.
    void selectObject();

signals:
    // An entry was chosen, by the administrator or by the page.
    void entryChosen();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    void onNext() override;

private:
    // What the page keeps of one side.
    struct Side {
        bool setUp = false;
        classTVC decision;
        int entry = -1;
        // The entry the decision's object was picked with; -1 before the first pick.
        int pickedEntry = -1;
        // Next has filed the decision under the side's key.
        bool filed = false;
    };

    void startAfresh();
    bool servesShownState() const;
    Side& shownSide();
    void showTexts(WizardSide side);
    void setUpSide();
    void showSideAgain();
    int entryShownAgain();
    void applyEntry(int index);
    const ActionEntry& chosenAction() const;
    void pickTarget();
    void fileDecisionAgain();
    void checkNext();

    const ActionDecisionConfig& m_config;
    QString m_title;
    QString m_description;
    QString m_guidance;
    QStringList m_actionTexts;
    int m_chosen = -1;
    QString m_objectText;
    QString m_conversationText;
    std::array<Side, 2> m_sides;
};

} // namespace talvo::objectcontrol
