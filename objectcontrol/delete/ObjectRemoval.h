#pragma once

#include "objectcontrol/delete/DeleteSteps.h"

namespace talvo::objectcontrol {

class WizardContext;

// Whether objects of the type can be removed: subscribers, call, interview and
// directory handlers.
bool isRemovableType(qint32 type);

// Whether the server refuses the removal of a subscriber of the type with directory
// synchronisation unless it is forced: AMIS, Bridge and VPIM subscribers.
bool removedByForce(qint32 subscriberType);

// Removes the object (the context's "ObjectId" and "ObjectIdType") from the source
// server: a subscriber through sp_DeleteSubscriber, a call handler through
// sp_DeleteCallHandler, an interview or directory handler by a delete on the server's
// view. Every call puts a new directory-synchronisation ticket under
// "DirectorySyncTicket_Delete"; only a subscriber removed with directorySync hands it
// to the server (an AMIS, Bridge or VPIM subscriber then also by force). The step fails
// when the object is not on the server before the removal or still there after it.
StepResult deleteActualObject(WizardContext& context, const db::Connection& conn, bool directorySync);

// Whether the removal handed the server a ticket to wait for.
bool removalHasTicket(const WizardContext& context, bool directorySync);

// Waits for the answer to the removal's ticket, once the removal is committed. The
// warning that the directory did not confirm the removal, in words for the
// administrator; empty when it did.
QString waitForDirectory(const WizardContext& context, const db::Connection& conn);

} // namespace talvo::objectcontrol
