#include "common/error/ErrorHandler.h"
#include "objectcontrol/move/AliasedRowCopy.h"
#include "objectcontrol/move/ColumnCopy.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/move/SettingsSteps.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

const QString indicatorAlias = QStringLiteral("MWI-1");

} // namespace

bool copyNotificationDeviceEntries(WizardRun& run)
{
    // The device's settings, each passed to the parameter of its name.
    static const QStringList deviceColumns{
        QStringLiteral("DlvdeviceActive"),        QStringLiteral("DlvdeviceAfterDialDigits"),
        QStringLiteral("DlvdeviceBusyRetryInterval"), QStringLiteral("DlvdeviceConversation"),
        QStringLiteral("DlvdeviceType"),          QStringLiteral("DlvdeviceDialDelay"),
        QStringLiteral("DlvdeviceMaxBody"),       QStringLiteral("DlvdeviceMaxSubject"),
        QStringLiteral("DlvdevicePhoneNumber"),   QStringLiteral("DlvdeviceRetriesOnBusy"),
        QStringLiteral("DlvdeviceRetriesOnRna"),  QStringLiteral("DlvdeviceRingsToWait"),
        QStringLiteral("DlvdeviceRnaRetryInterval"), QStringLiteral("DlvdeviceSendCount"),
        QStringLiteral("DlvdeviceSmtpAddress"),   QStringLiteral("DlvdeviceWaitConnect"),
        QStringLiteral("SwitchId"),               QStringLiteral("DlvdeviceStaticText"),
        QStringLiteral("MobilityActive")};
    const QString tag = moveTag("copyNotificationDeviceEntries");
    Routine routine(tag, ErrorForm::Bounded);
    WizardContext& context = run.context;
    bool carried = false;
    routine.run([&] {
        db::Recordset source;
        db::Command command;
        if (!routine.step([&] {
                source = readRows(
                    QStringLiteral("SELECT * FROM vw_NotificationDevice WHERE ParentObjectId = ? ORDER BY Alias"),
                    run.sourceConnection, {context.value(K::ObjectId)});
                command = procedureCommand(run.destinationConnection, QStringLiteral("sp_ModifyNotificationDevice"));
            }))
            return;
        carried = forEachRow(routine, source, [&] {
            ProcedureArguments arguments{{QStringLiteral("@Alias"), columnValue(source, QStringLiteral("Alias"))},
                                         {QStringLiteral("@ParentObjectId"), context.value(K::moved_ObjectId)}};
            setArguments(command, arguments + argumentsFromRow(source, deviceColumns), context,
                         QStringLiteral("NotificationDevice"), tag);
            command.execute();
        });
    });
    return carried;
}

bool copyNotificationMWIEntries(WizardRun& run)
{
    static const QStringList indicatorColumns{QStringLiteral("MwiExtension"),  QStringLiteral("MwiOn"),
                                              QStringLiteral("MwiUpdateDisplay"), QStringLiteral("MwiMediaTypes"),
                                              QStringLiteral("MwiMessageTypes"), QStringLiteral("MwiPortNumber")};
    const QString table = QStringLiteral("NotificationMwi");
    const QString tag = moveTag("copyNotificationMWIEntries");
    Routine routine(tag, ErrorForm::Bounded);
    WizardContext& context = run.context;
    bool carried = false;
    routine.run([&] {
        carried = routine.step([&] {
            const QString statement =
                QStringLiteral("SELECT * FROM vw_NotificationMWI WHERE ParentObjectId = ? AND Alias = ?");
            const db::Recordset source =
                readRows(statement, run.sourceConnection, {context.value(K::ObjectId), indicatorAlias});
            if (source.eof())
                return;
            const db::Recordset destination =
                readRows(statement, run.destinationConnection, {context.value(K::moved_ObjectId), indicatorAlias});
            if (destination.eof()) {
                noteRowNotCopied(context, QStringLiteral("Message waiting indicator"), indicatorAlias, table, tag);
                return;
            }
            db::Command command = procedureCommand(run.destinationConnection, QStringLiteral("sp_ModifyNotificationMwi"));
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
        QStringLiteral("DlvruleCriteriaId"),    QStringLiteral("DlvruleCriteriaText"),
        QStringLiteral("DlvruleDevice"),        QStringLiteral("DlvruleEvent"),
        QStringLiteral("DlvruleFailRule"),      QStringLiteral("DlvruleInitialDelay"),
        QStringLiteral("DlvruleRepeatInterval"), QStringLiteral("DlvruleRepeatNotify"),
        QStringLiteral("DlvruleSchedule")};
    const QString statement = QStringLiteral("SELECT * FROM vw_NotificationRule WHERE ParentObjectId = ? ORDER BY Alias");
    const AliasedRows rules{statement,
                            run.context.value(K::ObjectId),
                            statement,
                            run.context.value(K::moved_ObjectId),
                            QStringLiteral("Notification rule"),
                            QStringLiteral("NotificationRule")};
    Routine routine(moveTag("copyNotificationRuleEntries"), ErrorForm::Bounded);
    const ColumnCopy copy(rules.table, run.context, routine.tag());
    bool carried = false;
    routine.run([&] {
        carried = copyRowsByAlias(routine, run, rules, [&](const db::Recordset& source, db::Recordset& destination) {
            copy.copy(source, destination, listedColumns);
        });
    });
    return carried;
}

} // namespace talvo::objectcontrol
