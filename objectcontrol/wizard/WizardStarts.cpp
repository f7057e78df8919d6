#include "objectcontrol/wizard/WizardStarts.h"

#include "common/log/classLog.h"
#include "common/module/Module.h"
#include "objectcontrol/move/MoveWizardStart.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "platform/MessageBoxService.h"

namespace talvo::objectcontrol {
namespace {

// The delete wizard is not part of this build yet: its start says so and ends at once
// with nothing done, as a cancelled wizard would, so that the host treats no object as
// processed.
void notAvailable(WizardRun& run, const QString& wizard)
{
    const QString text = QStringLiteral("The %1 wizard is not part of this build; nothing was changed.").arg(wizard);
    oLog().log(text, LogLevel::Warning,
               QStringLiteral("[TalvoObjectControl]start") + wizard + QStringLiteral("ObjectWizard"));
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = Module::name();
    request.icon = platform::MessageIcon::Information;
    platform::MessageBoxService::ask(request);
    run.cancelled = true;
}

// The move wizard's decision pages and the delete engine, which takes a moved
// subscriber off its source, are not part of this build yet.
const MoveWizardParts& ownMoveParts()
{
    static const MoveWizardParts parts;
    return parts;
}

WizardStarts ownStarts()
{
    const auto one = [](const QString& wizard) {
        return [wizard](WizardRun& run, const QString&, const QString&, MarroTVC::enumObjectType, const QString&) {
            notAvailable(run, wizard);
        };
    };
    const auto several = [](const QString& wizard) {
        return [wizard](WizardRun& run, const QString&, const QStringList&, const QList<qint32>&,
                        const std::optional<QStringList>&) { notAvailable(run, wizard); };
    };
    return {[](WizardRun& run, const QString& SourceSystem, const QString& ObjectId,
               MarroTVC::enumObjectType ObjectType, const QString& DirectoryId) {
                startMoveObjectWizard(run, SourceSystem, ObjectId, ObjectType, DirectoryId, ownMoveParts());
            },
            [](WizardRun& run, const QString& SourceSystem, const QStringList& ObjectId,
               const QList<qint32>& ObjectType, const std::optional<QStringList>& DirectoryId) {
                startMoveObjectWizardMultiple(run, SourceSystem, ObjectId, ObjectType, DirectoryId, ownMoveParts());
            },
            one(QStringLiteral("Delete")), several(QStringLiteral("Delete"))};
}

std::optional<WizardStarts>& installedStarts()
{
    static std::optional<WizardStarts> starts;
    return starts;
}

} // namespace

const WizardStarts& wizardStarts()
{
    static const WizardStarts own = ownStarts();
    return installedStarts() ? *installedStarts() : own;
}

void setWizardStarts(std::optional<WizardStarts> starts)
{
    installedStarts() = std::move(starts);
}

} // namespace talvo::objectcontrol
