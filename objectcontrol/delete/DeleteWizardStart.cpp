#include "objectcontrol/delete/DeleteWizardStart.h"

#include "common/error/ErrorHandler.h"
#include "objectcontrol/delete/DeleteEngine.h"
#include "objectcontrol/wizard/WizardPageLists.h"
#include "objectcontrol/wizard/WizardStartSupport.h"

namespace talvo::objectcontrol {
namespace {

constexpr int nothingDeleted = 1294;

// The delete page list: the welcome page, the decision pages (the owners page for a
// subscriber), the progress page running the delete engine and the finished page as
// the boundary.
void setupStates(WizardRun& run)
{
    setupDeleteStates(run, std::make_shared<DeleteEngine>());
}

// A single start ends as cancelled without a word; a selection names the subscriber
// that stopped it in the log.
void objectNotFound(const RequestedObject& object, const QString& server, const QString& routineTag, bool several)
{
    if (!several)
        return;
    oLog().log(QStringLiteral("Subscriber %1 with the directory id %2 was not found on %3; the delete of the "
                              "selection is cancelled.")
                   .arg(object.id, object.directoryId, server),
               LogLevel::Error, routineTag);
}

const WizardStartPlan& deletePlan()
{
    static const WizardStartPlan plan{QStringLiteral("[mdlDeleteObject]startDeleteObjectWizard"),
                                      QStringLiteral("[mdlDeleteObject]startDeleteObjectWizardMultiple"),
                                      QStringLiteral("[mdlDeleteObject]setupStates"),
                                      QStringLiteral(" to be deleted."),
                                      nothingDeleted,
                                      false,
                                      &setupStates,
                                      &objectNotFound};
    return plan;
}

} // namespace

void startDeleteObjectWizard(WizardRun& run, const QString& SourceSystem, const QString& ObjectId,
                             MarroTVC::enumObjectType ObjectType, const QString& DirectoryId)
{
    startWizardForObject(run, deletePlan(), SourceSystem, {ObjectId, ObjectType, DirectoryId});
}

void startDeleteObjectWizardMultiple(WizardRun& run, const QString& SourceSystem, const QStringList& ObjectId,
                                     const QList<qint32>& ObjectType, const std::optional<QStringList>& DirectoryId)
{
    startWizardForObjects(run, deletePlan(), SourceSystem, ObjectId, ObjectType, DirectoryId);
}

} // namespace talvo::objectcontrol
