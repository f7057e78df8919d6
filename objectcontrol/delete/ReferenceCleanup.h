#pragma once

#include "objectcontrol/delete/DeleteSteps.h"

namespace talvo::objectcontrol {

class WizardContext;

// Has the server re-point what sends callers to the object that is about to go (the
// context's "ObjectId" and "ObjectIdType"): caller-input keys, after-message actions,
// after-greeting actions, subscriber exits and directory-handler exits, each to the
// administrator's "SourceSystem_" decision for it, through the server's
// sp_PreDeleteObject. Returns the rows the procedure reported as changed.
StepResult changePreDeleteObject(const WizardContext& context, const db::Connection& conn);

} // namespace talvo::objectcontrol
