/*
 * Builds the move's start plan and hands it to the shared wizard start, for one object or for a
 * selection. The plan names the routines' log tags and the message numbers, and gives the
 * callbacks that build the pages and report a missing subscriber.
 */
#include "objectcontrol/move/MoveWizardStart.h"

#include "common/localize/Localize.h"
#include "objectcontrol/delete/DeleteEngine.h"
#include "objectcontrol/wizard/WizardPageLists.h"
#include "objectcontrol/wizard/WizardStartSupport.h"

namespace talvo::objectcontrol {
namespace {

constexpr int nothingMoved = 1314;
constexpr int subscriberNotFound = 1316;

// Every start that finds no subscriber says so, for one subscriber or a selection.
void objectNotFound(const RequestedObject& object, const QString& server, const QString& routineTag, bool)
{
    tellStartFailure(myLoadString(subscriberNotFound).arg(object.id, object.directoryId, server), routineTag);
}

WizardStartPlan movePlan(const MoveWizardParts& parts)
{
    return {QStringLiteral("[mdlMoveObject]startMoveObjectWizard"),
            QStringLiteral("[mdlMoveObject]startMoveObjectWizardMultiple"),
            QStringLiteral("[mdlMoveObject]setupStates"),
            QStringLiteral(" to be moved."),
            nothingMoved,
            true,
            [&parts](WizardRun& run) { parts.setupStates(run, std::make_shared<MoveEngine>(parts.removeFromSource)); },
            &objectNotFound};
}

} // namespace

const MoveWizardParts& moveWizardParts()
{
    // Built once, on the first call, and shared after that. The removal answers an empty text when
    // deleteObject deleted the subscriber, and otherwise the outcome's failure text; the delete
    // report is discarded.
    static const MoveWizardParts parts{
        &setupMoveStates, [](WizardRun& run, ProgressReporter&, const RemovalHooks& hooks) {
            std::shared_ptr<xml::XmlDocument> report;
            const DeleteOutcome outcome = deleteObject(run, false, report, hooks);
            return outcome.deleted ? QString() : outcome.failure;
        }};
    return parts;
}

void startMoveObjectWizard(WizardRun& run, const QString& SourceSystem, const QString& ObjectId,
                           MarroTVC::enumObjectType ObjectType, const QString& DirectoryId,
                           const MoveWizardParts& parts)
{
    startWizardForObject(run, movePlan(parts), SourceSystem, {ObjectId, ObjectType, DirectoryId});
}

void startMoveObjectWizardMultiple(WizardRun& run, const QString& SourceSystem, const QStringList& ObjectId,
                                   const QList<qint32>& ObjectType, const std::optional<QStringList>& DirectoryId,
                                   const MoveWizardParts& parts)
{
    startWizardForObjects(run, movePlan(parts), SourceSystem, ObjectId, ObjectType, DirectoryId);
}

} // namespace talvo::objectcontrol
