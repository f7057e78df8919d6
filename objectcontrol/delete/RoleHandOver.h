#pragma once

#include "objectcontrol/delete/DeleteSteps.h"

namespace talvo::objectcontrol {

class WizardContext;

// Before a subscriber leaves its server, the objects it administers get the owner the
// administrator chose ("SourceSystem_Owner", through the server's sp_ChangeOwner), and
// the handlers whose messages it receives get the chosen recipient
// ("SourceSystem_Recipient", through sp_changeRecipient). The subscriber is the
// context's "ObjectId". Each returns the rows the procedure reported as changed.
StepResult changeOwner(const WizardContext& context, const db::Connection& conn);
StepResult changeRecipient(const WizardContext& context, const db::Connection& conn);

} // namespace talvo::objectcontrol
