#pragma once

#include "objectcontrol/interface/MarroTVC.h"
#include "objectcontrol/wizard/WizardContext.h"

#include <QList>
#include <QString>

#include <optional>

namespace talvo::objectcontrol {

// The replacement actions an action decision page can offer.
enum class ActionKind {
    IgnoreKey,
    SkipGreeting,
    TakeMessage,
    SendToCallHandler,
    SendToDirectoryHandler,
    GreetingsAdministrator,
    HangUp,
    SendToInterviewHandler,
    SignIn,
    SendToSubscriber,
};

// What choosing an action writes into the decision, and whether it needs an object
// picked for it.
struct ActionEntry {
    // The entry's text in the action list.
    int textId = 0;
    qint32 customAction = MarroTVC::actionNoAction;
    // The object type the decision takes; 0 for an action without an object.
    qint32 objectType = MarroTVC::objecttypeNull;
    // The conversation the action sets, empty for none; nullopt for the actions whose
    // conversation comes from the pick ("PHGreeting" or "PHTransfer"), which keep the
    // one they have until then.
    std::optional<QString> conversation = QString();
    // What the object picker searches for; objecttypeNull for an action without an object.
    MarroTVC::enumObjectType searchType = MarroTVC::objecttypeNull;

    bool needsObject() const { return searchType != MarroTVC::objecttypeNull; }
    bool conversationFromPick() const { return !conversation.has_value(); }

    static const ActionEntry& of(ActionKind kind);
};

// How a page keeps its choice.
enum class PageForm {
    // Serves the source and the destination side, one decision each. A return visit
    // shows the side's decision again, and an object action of another object type
    // forgets the picked object's name.
    BothSides,
    // Serves the source side only. A return visit finds the page as it was left, and
    // the picked object's name changes only with a new pick.
    SourceSideOnly,
};

// Where the action list stands in the tab order: after the object's text box and the
// Select button, or before them.
enum class ActionListTab { AfterSelect, BeforeSelect };

// Everything in which one action decision page differs from another.
struct ActionDecisionConfig {
    // The form's name: its log tag and its window's class and object name.
    QString formName;
    // Decides the keys the page files under: "SourceSystem_" or "DestinationSystem_"
    // followed by the topic's word.
    DecisionTopic topic;
    QList<ActionKind> entries;
    ActionKind defaultEntry;
    PageForm form;
    ActionListTab actionListTab;
    // Texts by number; the title is followed by the server's name and ")".
    int titleId;
    int descriptionId;
    int deleteGuidanceId;
    int moveSourceGuidanceId;
    // 0 for a page without a destination side.
    int moveDestinationGuidanceId;

    // The index of the default entry in the list.
    int defaultIndex() const { return static_cast<int>(entries.indexOf(defaultEntry)); }

    // The configuration of the page that decides the topic; a topic without an action
    // decision page is raised.
    static const ActionDecisionConfig& of(DecisionTopic topic);
};

} // namespace talvo::objectcontrol
