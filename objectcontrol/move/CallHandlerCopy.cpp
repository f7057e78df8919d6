/*
 * Copies the subscriber's primary call handler settings from the source server onto the moved
 * handler on the destination, inside one routine step. The source row's after-message action is
 * translated for the destination. That action, some of the row's columns and the chosen schedule
 * are then passed to sp_ModifyCallhandler. Any failure in the step, a missing source row included,
 * leaves the result false.
 */
#include "common/error/ErrorHandler.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/move/ReferenceRule.h"
#include "objectcontrol/move/SettingsSteps.h"
#include "objectcontrol/wizard/ActionTexts.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {

bool copyCallHandlerEntries(WizardRun& run)
{
    using K = WizardKeys;
    const QString tag = moveTag("copyCallHandlerEntries");
    Routine routine(tag, ErrorForm::Bounded);
    WizardContext& context = run.context;
    bool carried = false;
    routine.run([&] {
        carried = routine.step([&] {
            const db::Recordset source = run.sourceConnection.execute(
                QStringLiteral("SELECT * FROM vw_CallHandler WHERE CallHandlerObjectId = ?"),
                {context.value(K::SubscriberPCHObjectId)});
            // Raising here turns a missing handler into a failed step, instead of letting the
            // reads below run on an empty row set.
            if (source.eof())
                raiseFailure(unspecifiedFailureNumber,
                             QStringLiteral("The primary call handler is missing on the source."));
            // The after-message target may be an object of the source server. carryReference turns
            // it into the action, conversation, target and target type used on the destination,
            // and is also given the run's DestinationSystem_AfterMessage value.
            const ActionReference afterMessage = carryReference(
                referenceInRow(source, afterMessageColumns), callHandlerConversations,
                context.value(K::DestinationSystem_AfterMessage), run.sourceConnection, run.destinationConnection, tag);
            db::Command command = procedureCommand(run.destinationConnection, QStringLiteral("sp_ModifyCallhandler"));
            // The call is keyed by the moved handler's id on the destination, not by the source id
            // used in the query above.
            ProcedureArguments arguments{{QStringLiteral("@CallhandlerObjectId"), context.value(K::moved_PCHObjectId)}};
            arguments += argumentsFromRow(source,
                                          {QStringLiteral("EditMsg"), QStringLiteral("MaxMsgLen"),
                                           QStringLiteral("OneKeyDelay"), QStringLiteral("SendUrgentMsg")});
            // An empty schedule name is sent as null.
            arguments += {
                {QStringLiteral("@ScheduleObjectName"),
                 emptyToNull(context.value(K::DestinationSystem_Schedule).strName)},
                {QStringLiteral("@AfterMessageAction"), afterMessage.action},
                {QStringLiteral("@AfterMessageConversation"), afterMessage.conversation},
                {QStringLiteral("@AfterMessageObjectId"), afterMessage.targetId},
                {QStringLiteral("@AfterMessageObjectIdType"), afterMessage.targetType},
            };
            setArguments(command, arguments, context, QStringLiteral("CallHandler"), tag);
            command.execute();
        });
    });
    return carried;
}

} // namespace talvo::objectcontrol
