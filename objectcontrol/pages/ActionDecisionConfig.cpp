/*
 * Holds the fixed tables behind the action decision pages. For each action, it records what
 * choosing that action writes into a decision and whether an object must be picked. For each topic
 * that has such a page, it records the entries, default, side handling, tab order and text
 * numbers. Both lookups return references to objects of static storage duration, so a page can
 * keep the reference it was given. A kind or topic with no entry here is raised as a failure
 * instead of returned.
 */
#include "objectcontrol/pages/ActionDecisionConfig.h"

#include "common/error/ErrorHandler.h"

namespace talvo::objectcontrol {
namespace {

using MarroTVC::actionHangup;
using MarroTVC::actionIgnoreKey;
using MarroTVC::actionSendCallerTo;
using MarroTVC::actionSkipGreeting;
using MarroTVC::actionTakeMessage;
using MarroTVC::objecttypeCallHandler;
using MarroTVC::objecttypeDirectoryHandler;
using MarroTVC::objecttypeInterviewHandler;
using MarroTVC::objecttypeSubscriber;

// The seven actions of the after-message page, which the other pages share.
const QList<ActionKind> routingActions = {
    ActionKind::SendToCallHandler,      ActionKind::SendToDirectoryHandler, ActionKind::GreetingsAdministrator,
    ActionKind::HangUp,                 ActionKind::SendToInterviewHandler, ActionKind::SignIn,
    ActionKind::SendToSubscriber,
};

// This page has ten entries, with the three key actions ahead of the shared ones; the default
// IgnoreKey is at index 0.
const ActionDecisionConfig callerInput{
    .formName = QStringLiteral("frmCallerInput"),
    .topic = DecisionTopic::CallerInput,
    .entries = QList<ActionKind>{ActionKind::IgnoreKey, ActionKind::SkipGreeting, ActionKind::TakeMessage}
               + routingActions,
    .defaultEntry = ActionKind::IgnoreKey,
    .form = PageForm::BothSides,
    .actionListTab = ActionListTab::AfterSelect,
    .titleId = 1088,
    .descriptionId = 1106,
    .deleteGuidanceId = 1072,
    .moveSourceGuidanceId = 1192,
    .moveDestinationGuidanceId = 1193,
};

// The default HangUp sits at index 3 of the shared list, so defaultIndex() gives 3.
const ActionDecisionConfig afterMessage{
    .formName = QStringLiteral("frmAfterMessage"),
    .topic = DecisionTopic::AfterMessage,
    .entries = routingActions,
    .defaultEntry = ActionKind::HangUp,
    .form = PageForm::BothSides,
    .actionListTab = ActionListTab::AfterSelect,
    .titleId = 1118,
    .descriptionId = 1105,
    .deleteGuidanceId = 1066,
    .moveSourceGuidanceId = 1190,
    .moveDestinationGuidanceId = 1191,
};

// TakeMessage is put in front of the shared list, which moves HangUp to index 4.
const ActionDecisionConfig greetings{
    .formName = QStringLiteral("frmGreetings"),
    .topic = DecisionTopic::AfterGreeting,
    .entries = QList<ActionKind>{ActionKind::TakeMessage} + routingActions,
    .defaultEntry = ActionKind::HangUp,
    .form = PageForm::BothSides,
    .actionListTab = ActionListTab::BeforeSelect,
    .titleId = 1117,
    .descriptionId = 1102,
    .deleteGuidanceId = 1065,
    .moveSourceGuidanceId = 1197,
    .moveDestinationGuidanceId = 1198,
};

// It has the same entries, default and form as afterMessage; only the tab order and the text
// numbers differ.
const ActionDecisionConfig subscriberExit{
    .formName = QStringLiteral("frmSubscriber"),
    .topic = DecisionTopic::SubscriberExit,
    .entries = routingActions,
    .defaultEntry = ActionKind::HangUp,
    .form = PageForm::BothSides,
    .actionListTab = ActionListTab::BeforeSelect,
    .titleId = 1143,
    .descriptionId = 1126,
    .deleteGuidanceId = 1069,
    .moveSourceGuidanceId = 1195,
    .moveDestinationGuidanceId = 1196,
};

// This page serves the source side only, so its destination guidance is 0.
const ActionDecisionConfig directoryHandler{
    .formName = QStringLiteral("frmDirectoryHandler"),
    .topic = DecisionTopic::DirectoryHandler,
    .entries = routingActions,
    .defaultEntry = ActionKind::HangUp,
    .form = PageForm::SourceSideOnly,
    .actionListTab = ActionListTab::BeforeSelect,
    .titleId = 1053,
    .descriptionId = 1125,
    .deleteGuidanceId = 1068,
    .moveSourceGuidanceId = 1194,
    .moveDestinationGuidanceId = 0,
};

} // namespace

// Each entry is a function-local static, built once on the first call, so the returned reference
// stays valid afterwards.
const ActionEntry& ActionEntry::of(ActionKind kind)
{
    // The key actions carry no object type and an empty (not nullopt) conversation, so choosing
    // one writes an empty conversation into the decision.
    static const ActionEntry ignoreKey{.textId = 1079, .customAction = actionIgnoreKey};
    static const ActionEntry skipGreeting{.textId = 1135, .customAction = actionSkipGreeting};
    static const ActionEntry takeMessage{.textId = 1147, .customAction = actionTakeMessage};
    // The conversation is nullopt: it comes from the pick, as greeting or transfer.
    static const ActionEntry callHandler{.textId = 1130,
                                         .customAction = actionSendCallerTo,
                                         .objectType = objecttypeCallHandler,
                                         .conversation = std::nullopt,
                                         .searchType = objecttypeCallHandler};
    // The directory handler entry needs an object, but its conversation is fixed instead of taken
    // from the pick.
    static const ActionEntry directoryHandler{.textId = 1131,
                                              .customAction = actionSendCallerTo,
                                              .objectType = objecttypeDirectoryHandler,
                                              .conversation = QStringLiteral("AD"),
                                              .searchType = objecttypeDirectoryHandler};
    // It has neither objectType nor searchType, so needsObject() is false and the action routes by
    // its conversation alone; signIn works the same way.
    static const ActionEntry greetingsAdministrator{.textId = 1062,
                                                    .customAction = actionSendCallerTo,
                                                    .conversation = QStringLiteral("GreetingsAdministrator")};
    static const ActionEntry hangUp{.textId = 1063, .customAction = actionHangup};
    static const ActionEntry interviewHandler{.textId = 1132,
                                              .customAction = actionSendCallerTo,
                                              .objectType = objecttypeInterviewHandler,
                                              .conversation = QStringLiteral("CHInterview"),
                                              .searchType = objecttypeInterviewHandler};
    static const ActionEntry signIn{
        .textId = 1134, .customAction = actionSendCallerTo, .conversation = QStringLiteral("SubSignIn")};
    // A subscriber is reached through its primary call handler, which the decision names.
    static const ActionEntry subscriber{.textId = 1133,
                                        .customAction = actionSendCallerTo,
                                        .objectType = objecttypeCallHandler,
                                        .conversation = std::nullopt,
                                        .searchType = objecttypeSubscriber};

    // Every enumerator returns inside the switch. Control reaches the failure below only with a
    // value that no case names, such as an integer cast to ActionKind.
    switch (kind) {
    case ActionKind::IgnoreKey:
        return ignoreKey;
    case ActionKind::SkipGreeting:
        return skipGreeting;
    case ActionKind::TakeMessage:
        return takeMessage;
    case ActionKind::SendToCallHandler:
        return callHandler;
    case ActionKind::SendToDirectoryHandler:
        return directoryHandler;
    case ActionKind::GreetingsAdministrator:
        return greetingsAdministrator;
    case ActionKind::HangUp:
        return hangUp;
    case ActionKind::SendToInterviewHandler:
        return interviewHandler;
    case ActionKind::SignIn:
        return signIn;
    case ActionKind::SendToSubscriber:
        return subscriber;
    }
    // The message shows the kind's underlying integer.
    raiseFailure(unspecifiedFailureNumber, QStringLiteral("No action %1.").arg(static_cast<int>(kind)));
}

// Maps a topic to its page's configuration; the returned references point at the namespace-scope
// objects above.
const ActionDecisionConfig& ActionDecisionConfig::of(DecisionTopic topic)
{
    switch (topic) {
    case DecisionTopic::CallerInput:
        return callerInput;
    case DecisionTopic::AfterMessage:
        return afterMessage;
    case DecisionTopic::AfterGreeting:
        return greetings;
    case DecisionTopic::SubscriberExit:
        return subscriberExit;
    case DecisionTopic::DirectoryHandler:
        return directoryHandler;
    // These four topics have no action decision page; they leave the switch and reach the failure,
    // just as an unknown value would.
    case DecisionTopic::Owner:
    case DecisionTopic::Recipient:
    case DecisionTopic::ClassOfService:
    case DecisionTopic::Schedule:
        break;
    }
    raiseFailure(unspecifiedFailureNumber,
                 QStringLiteral("Topic %1 has no action decision page.").arg(static_cast<int>(topic)));
}

} // namespace talvo::objectcontrol
