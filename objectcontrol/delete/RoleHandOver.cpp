/*
 * Hands a subscriber's ownerships or recipient roles to the administrator's choice. changeOwner
 * and changeRecipient each pass one Role entry to handOver. handOver runs that role's procedure in
 * one step, under a routine tagged with the role's name. The subscriber goes as the previous
 * holder, and the chosen object and type go as the new one.
 */
#include "objectcontrol/delete/RoleHandOver.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "objectcontrol/wizard/ActionTexts.h"

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

// One of the roles a subscriber hands over: the routine, its procedure and parameters.
struct Role {
    const char* routine;
    const char* procedure;
    const char* previousHolder;
    const char* newHolder;
    const char* newHolderType;
    const ContextKey<classTVC>& decision;
    // The number of the localized heading that begins the step's failure text.
    int failureHeading;
};

const Role ownership{"changeOwner",       "sp_ChangeOwner",       "@PrevOwnerObjectId",
                     "@NewOwnerObjectId", "@NewOwnerObjectIdType", K::SourceSystem_Owner,
                     1280};
const Role reception{"changeRecipient",       "sp_changeRecipient",       "@PrevRecipientObjectId",
                     "@NewRecipientObjectId", "@NewRecipientObjectIdType", K::SourceSystem_Recipient,
                     1281};

StepResult handOver(const WizardContext& context, const db::Connection& conn, const Role& role)
{
    // The tag is built for each role, for example "[mdlGenericObject]changeOwner", so failures are
    // logged under the role they belong to.
    Routine routine(QStringLiteral("[mdlGenericObject]") + QLatin1String(role.routine), ErrorForm::Unbounded);
    StepResult result;
    routine.run([&] {
        result = runStep(routine, myLoadString(role.failureHeading), [&](StepResult& step) {
            StepProcedure call(routine, conn, QLatin1String(role.procedure));
            call.set(QLatin1String(role.previousHolder), context.value(K::ObjectId), db::DataType::Guid);
            // Without a decision the procedure runs with only the previous holder set, and the
            // missing decision is logged.
            if (decisionMade(routine, context, role.decision)) {
                const classTVC decision = context.value(role.decision);
                // Only an id stands for none; the type goes as the page filed it, 0 included.
                call.set(QLatin1String(role.newHolder), emptyToNull(decision.strObjectId), db::DataType::Guid);
                call.set(QLatin1String(role.newHolderType), decision.nObjectType, db::DataType::Integer);
            }
            // The rows the procedure reports come back as the step's changes; a failure of the
            // call becomes the step's failure under the role's heading.
            step.changes = call.run();
        });
    });
    return result;
}

} // namespace

StepResult changeOwner(const WizardContext& context, const db::Connection& conn)
{
    return handOver(context, conn, ownership);
}

StepResult changeRecipient(const WizardContext& context, const db::Connection& conn)
{
    return handOver(context, conn, reception);
}

} // namespace talvo::objectcontrol
