/*
 * Calls sp_PreDeleteObject once for the object about to be deleted. The call sets the object's id
 * and type, then for each of the five decisions in decisionParameters sets its action,
 * conversation, destination object and destination type. A decision missing from the context is
 * logged by decisionMade and its parameters are left unset, and the procedure still runs with the
 * rest. The rows the procedure returns become the step's changes, and any failure becomes the
 * step's failure under the cleanup heading.
 */
#include "objectcontrol/delete/ReferenceCleanup.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "objectcontrol/wizard/ActionTexts.h"

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

constexpr int cleanupFailed = 1282;

// The four parameters that carry one decision.
struct DecisionParameters {
    // The context key under which the administrator's choice for this redirect is filed.
    const ContextKey<classTVC>& decision;
    const char* action;
    const char* conversation;
    const char* objectId;
    const char* objectType;
    // The type of the conversation name: wide text for caller input, after-message and
    // after-greeting, narrow text for the two exits.
    db::DataType conversationType;
};

const DecisionParameters decisionParameters[] = {
    {K::SourceSystem_CallerInput, "@CallerInputAction", "@CallerInputConversationName", "@CallerInputDestObjectId",
     "@CallerInputDestObjectIdType", db::DataType::VarWChar},
    {K::SourceSystem_AfterMessage, "@AfterMessageAction", "@AfterMessageConversationName",
     "@AfterMessageDestObjectId", "@AfterMessageDestObjectIdType", db::DataType::VarWChar},
    {K::SourceSystem_AfterGreeting, "@AfterGreetingAction", "@AfterGreetingConversationName",
     "@AfterGreetingDestObjectId", "@AfterGreetingDestObjectIdType", db::DataType::VarWChar},
    {K::SourceSystem_SubscriberExit, "@SubExitAction", "@SubExitConversationName", "@SubExitObjectId",
     "@SubExitObjectIdType", db::DataType::VarChar},
    {K::SourceSystem_DirectoryHandler, "@NameLookupHandlerExitAction", "@NameLookupHandlerExitConversationName",
     "@NameLookupHandlerExitObjectId", "@NameLookupHandlerExitObjectIdType", db::DataType::VarChar},
};

void setDecision(StepProcedure& call, const DecisionParameters& parameters, const classTVC& decision)
{
    // The action and the conversation go as they are (0 and "" are choices); only an
    // empty object and type stand for none.
    call.set(QLatin1String(parameters.action), decision.nCustomAction, db::DataType::Integer);
    // Sized through setText, so an empty conversation is sent as an empty text.
    call.setText(QLatin1String(parameters.conversation), decision.strConversation, parameters.conversationType);
    call.set(QLatin1String(parameters.objectId), emptyToNull(decision.strObjectId), db::DataType::Guid);
    call.set(QLatin1String(parameters.objectType), zeroToNull(decision.nObjectType), db::DataType::Integer);
}

} // namespace

StepResult changePreDeleteObject(const WizardContext& context, const db::Connection& conn)
{
    Routine routine(QStringLiteral("[mdlDeleteObject]changePreDeleteObject"), ErrorForm::Unbounded);
    StepResult result;
    routine.run([&] {
        result = runStep(routine, myLoadString(cleanupFailed), [&](StepResult& step) {
            StepProcedure call(routine, conn, QStringLiteral("sp_PreDeleteObject"));
            call.set(QStringLiteral("@ObjectId"), context.value(K::ObjectId), db::DataType::Guid);
            call.set(QStringLiteral("@ObjectType"), context.value(K::ObjectIdType), db::DataType::Integer);
            // Every entry is tried even after a missing one, so each missing decision is logged on
            // its own and the call still goes with what was found.
            for (const DecisionParameters& parameters : decisionParameters)
                if (decisionMade(routine, context, parameters.decision))
                    setDecision(call, parameters, context.value(parameters.decision));
            // The call runs inside the step, so a failure of the procedure ends the step with the
            // cleanup heading.
            step.changes = call.run();
        });
    });
    return result;
}

} // namespace talvo::objectcontrol
