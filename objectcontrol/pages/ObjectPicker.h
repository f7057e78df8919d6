#pragma once

#include "objectcontrol/interface/MarroTVC.h"
#include "platform/database/Connection.h"

#include <QString>

#include <optional>

namespace talvo::objectcontrol {

class WizardRun;

// An object the administrator picked.
struct PickedObject {
    // The conversation chosen beside the pick of a subscriber or a call handler.
    enum class Conversation { SendToGreeting, AttemptTransfer };

    // The object's id; a subscriber's SubscriberObjectId.
    QString objectId;
    // Of a subscriber: the id of its primary call handler.
    QString primaryCallHandlerId;
    // The subscriber's or list's display name, the handler's text name.
    QString displayName;
    Conversation conversation = Conversation::SendToGreeting;
};

// The control's modal object picker: the administrator searches one server for objects
// of one type and picks one of them. The search leaves out the objects of the run as
// the picker's rules say (the run's object, or the subscribers of a run over several).
class ObjectPicker {
public:
    virtual ~ObjectPicker() = default;

    // searchType: objecttypeSubscriber, objecttypePublicDistributionList,
    // objecttypeCallHandler, objecttypeInterviewHandler or objecttypeDirectoryHandler.
    // Nothing when the administrator cancelled.
    virtual std::optional<PickedObject> pick(MarroTVC::enumObjectType searchType, db::Connection server,
                                             const WizardRun& run) = 0;
};

// Puts the control's picker in place; the caller keeps it alive until it puts another
// (or none) in place.
void setObjectPicker(ObjectPicker* picker);
// The picker in place; a failure is raised when there is none.
ObjectPicker& objectPicker();

} // namespace talvo::objectcontrol
