/*
 * Copies the moved subscriber's notification settings from the source server to the destination.
 * Each function is one step of the move: it reads rows under the source's ObjectId and writes them
 * under moved_ObjectId. Devices are written row by row through sp_ModifyNotificationDevice. The
 * single message waiting indicator updates a row the destination already holds, through
 * sp_ModifyNotificationMwi. Notification rules are paired with destination rows by alias, and
 * their listed columns are copied. A setting the destination cannot take, or a row it lacks, is
 * noted as not copied rather than failing the step.
 */
#include "common/error/ErrorHandler.h"
#include "objectcontrol/move/AliasedRowCopy.h"
#include "objectcontrol/move/ColumnCopy.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/move/SettingsSteps.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

// The only indicator this step copies; indicators of other aliases stay behind.
const QString indicatorAlias = QStringLiteral("MWI-1");

} // namespace

bool copyNotificationDeviceEntries(WizardRun& run)
{
    // The device's settings, each passed to the parameter of its name.
    static const QStringList deviceColumns{QStringLiteral("DlvdeviceActive"),
                                           QStringLiteral("DlvdeviceAfterDialDigits"),
                                           QStringLiteral("DlvdeviceBusyRetryInterval"),
                                           QStringLiteral("DlvdeviceConversation"),
                                           QStringLiteral("DlvdeviceType"),
                                           QStringLiteral("DlvdeviceDialDelay"),
                                           QStringLiteral("DlvdeviceMaxBody"),
                                           QStringLiteral("DlvdeviceMaxSubject"),
                                           QStringLiteral("DlvdevicePhoneNumber"),
                                           QStringLiteral("DlvdeviceRetriesOnBusy"),
                                           QStringLiteral("DlvdeviceRetriesOnRna"),
                                           QStringLiteral("DlvdeviceRingsToWait"),
                                           QStringLiteral("DlvdeviceRnaRetryInterval"),
                                           QStringLiteral("DlvdeviceSendCount"),
                                           QStringLiteral("DlvdeviceSmtpAddress"),
                                           QStringLiteral("DlvdeviceWaitConnect"),
                                           QStringLiteral("SwitchId"),
                                           QStringLiteral("DlvdeviceStaticText"),
                                           QStringLiteral("MobilityActive")};
    const QString tag = moveTag("copyNotificationDeviceEntries");
    WizardContext& context = run.context;
    return callForEachRow(
        tag, run, QStringLiteral("SELECT * FROM vw_NotificationDevice WHERE ParentObjectId = ? ORDER BY Alias"),
        context.value(K::ObjectId), QStringLiteral("sp_ModifyNotificationDevice"),
        [&](const db::Recordset& device, db::Command& command) {
            // The device's own alias and the moved subscriber as its parent come first, so each
            // device is made under the new subscriber. The listed columns follow: those the row
            // lacks give no argument, and those the procedure lacks are noted as not copied.
            const ProcedureArguments named{{QStringLiteral("@Alias"), columnValue(device, QStringLiteral("Alias"))},
                                           {QStringLiteral("@ParentObjectId"), context.value(K::moved_ObjectId)}};
            setArguments(command, named + argumentsFromRow(device, deviceColumns), context,
                         QStringLiteral("NotificationDevice"), tag);
            command.execute();
        });
}

bool copyNotificationMWIEntries(WizardRun& run)
{
    static const QStringList indicatorColumns{QStringLiteral("MwiExtension"),     QStringLiteral("MwiOn"),
                                              QStringLiteral("MwiUpdateDisplay"), QStringLiteral("MwiMediaTypes"),
                                              QStringLiteral("MwiMessageTypes"),  QStringLiteral("MwiPortNumber")};
    const QString table = QStringLiteral("NotificationMwi");
    const QString tag = moveTag("copyNotificationMWIEntries");
    Routine routine(tag, ErrorForm::Bounded);
    WizardContext& context = run.context;
    // Stays false when the routine does not reach the step or the step fails.
    bool carried = false;
    routine.run([&] {
        carried = routine.step([&] {
            const QString statement =
                QStringLiteral("SELECT * FROM vw_NotificationMWI WHERE ParentObjectId = ? AND Alias = ?");
            // The same statement reads both sides: the source under the old subscriber, the
            // destination under the moved one.
            const db::Recordset source =
                run.sourceConnection.execute(statement, {context.value(K::ObjectId), indicatorAlias});
            // A source without the indicator has nothing to copy.
            if (source.eof())
                return;
            const db::Recordset destination =
                run.destinationConnection.execute(statement, {context.value(K::moved_ObjectId), indicatorAlias});
            // The destination's indicator is only updated, never made here, so a missing row is
            // noted as not copied.
            if (destination.eof()) {
                noteRowNotCopied(context, QStringLiteral("Message waiting indicator"), indicatorAlias, table, tag);
                return;
            }
            db::Command command =
                procedureCommand(run.destinationConnection, QStringLiteral("sp_ModifyNotificationMwi"));
            // The destination row's key chooses the row to change; the values come from the source
            // row.
            const ProcedureArguments indicator{{QStringLiteral("@NotificationMwiObjectId"),
                                                columnValue(destination, QStringLiteral("NotificationMwiObjectId"))}};
            setArguments(command, indicator + argumentsFromRow(source, indicatorColumns), context, table, tag);
            command.execute();
        });
    });
    return carried;
}

bool copyNotificationRuleEntries(WizardRun& run)
{
    static const QStringList listedColumns{
        QStringLiteral("DlvruleCriteriaId"),     QStringLiteral("DlvruleCriteriaText"),
        QStringLiteral("DlvruleDevice"),         QStringLiteral("DlvruleEvent"),
        QStringLiteral("DlvruleFailRule"),       QStringLiteral("DlvruleInitialDelay"),
        QStringLiteral("DlvruleRepeatInterval"), QStringLiteral("DlvruleRepeatNotify"),
        QStringLiteral("DlvruleSchedule")};
    const QString statement =
        QStringLiteral("SELECT * FROM vw_NotificationRule WHERE ParentObjectId = ? ORDER BY Alias");
    // Both sides are read through the same statement, the source under the old subscriber and the
    // destination under the moved one. rules.table is the table the column copy notes its columns
    // under.
    const AliasedRows rules{statement,
                            run.context.value(K::ObjectId),
                            statement,
                            run.context.value(K::moved_ObjectId),
                            QStringLiteral("Notification rule"),
                            QStringLiteral("NotificationRule")};
    const QString tag = moveTag("copyNotificationRuleEntries");
    // One column copy serves every pair of rows.
    const ColumnCopy copy(rules.table, run.context, tag);
    return copyRowsByAlias(tag, run, rules, [&](const db::Recordset& source, db::Recordset& destination) {
        copy.copy(source, destination, listedColumns);
    });
}

} // namespace talvo::objectcontrol
