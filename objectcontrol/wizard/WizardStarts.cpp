/*
 * Supplies the table of the four start routines. The move starts are wrapped in lambdas that add
 * moveWizardParts(), while the delete starts are used as they are. wizardStarts returns the table
 * installed by setWizardStarts, or else the built-in one.
 */
#include "objectcontrol/wizard/WizardStarts.h"

#include "objectcontrol/delete/DeleteWizardStart.h"
#include "objectcontrol/move/MoveWizardStart.h"

namespace talvo::objectcontrol {
namespace {

WizardStarts ownStarts()
{
    return {[](WizardRun& run, const QString& SourceSystem, const QString& ObjectId,
               MarroTVC::enumObjectType ObjectType, const QString& DirectoryId) {
                startMoveObjectWizard(run, SourceSystem, ObjectId, ObjectType, DirectoryId, moveWizardParts());
            },
            [](WizardRun& run, const QString& SourceSystem, const QStringList& ObjectId,
               const QList<qint32>& ObjectType, const std::optional<QStringList>& DirectoryId) {
                startMoveObjectWizardMultiple(run, SourceSystem, ObjectId, ObjectType, DirectoryId,
                                              moveWizardParts());
            },
            &startDeleteObjectWizard, &startDeleteObjectWizardMultiple};
}

std::optional<WizardStarts>& installedStarts()
{
    static std::optional<WizardStarts> starts;
    return starts;
}

} // namespace

const WizardStarts& wizardStarts()
{
    // The built-in table is made once, on the first call, and a later installation only hides it.
    static const WizardStarts own = ownStarts();
    return installedStarts() ? *installedStarts() : own;
}

void setWizardStarts(std::optional<WizardStarts> starts)
{
    installedStarts() = std::move(starts);
}

} // namespace talvo::objectcontrol
