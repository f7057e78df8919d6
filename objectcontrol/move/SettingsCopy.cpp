/*
 * Runs the moved subscriber's settings steps in the fixed order of settingsSteps, each under its
 * localized status text, and collects the texts of the steps that did not complete. The first
 * step, copyAlternateExtensions, is also defined here.
 */
#include "objectcontrol/move/SettingsCopy.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/move/SettingsSteps.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

// statusText is a string resource number that myLoadString turns into the progress line and the
// failure text.
struct SettingsStep {
    int statusText;
    bool (*copy)(WizardRun&);
};

// The order of this array is the order in which the steps run; copyAlternateExtensions comes
// before the subscriber's own row.
const SettingsStep settingsSteps[] = {
    {1234, &copyAlternateExtensions},       {1205, &copySubscriberEntries},      {1206, &copyCallHandlerEntries},
    {1207, &copyContactRuleEntries},        {1208, &copyMenuEntryEntries},       {1209, &copyMessagingRuleEntries},
    {1210, &copyNotificationDeviceEntries}, {1211, &copyNotificationMWIEntries}, {1212, &copyNotificationRuleEntries},
    {1235, &createandcopyPrivateLists},
};

} // namespace

bool copyAlternateExtensions(WizardRun& run)
{
    // Each non-primary extension of the source subscriber (ObjectId) makes one call of
    // sp_AddAltDtmfId, parented on the destination subscriber (moved_ObjectId).
    return callForEachRow(
        moveTag("copyAlternateExtensions"), run,
        QStringLiteral("SELECT * FROM vw_DtmfAccessId WHERE ParentObjectId = ? AND IsPrimaryId = 0"),
        run.context.value(WizardKeys::ObjectId), QStringLiteral("sp_AddAltDtmfId"),
        [&](const db::Recordset& extension, db::Command& command) {
            const db::Parameters parameters = command.parameters();
            parameters.item(QStringLiteral("@strGuid")).setValue(run.context.value(WizardKeys::moved_ObjectId));
            parameters.item(QStringLiteral("@nParentObjType")).setValue(MarroTVC::objecttypeSubscriber);
            parameters.item(QStringLiteral("@strAltId"))
                .setValue(columnValue(extension, QStringLiteral("DtmfAccessId")));
            command.execute();
        });
}

QStringList copySubscriberData(WizardRun& run, ProgressReporter& progress)
{
    Routine routine(moveTag("copySubscriberData"), ErrorForm::Unbounded);
    QStringList failed;
    routine.run([&] {
        // A step that fails does not stop the loop; every step runs once.
        for (const SettingsStep& step : settingsSteps) {
            const QString incomplete =
                runCopyStep(routine, progress, myLoadString(step.statusText), [&] { return step.copy(run); });
            // runCopyStep answers an empty text for a step that completed, so only incomplete
            // steps reach the list.
            if (!incomplete.isEmpty())
                failed.append(incomplete);
        }
    });
    return failed;
}

} // namespace talvo::objectcontrol
