#include "common/error/ErrorHandler.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/move/ReferenceRule.h"
#include "objectcontrol/move/SettingsSteps.h"
#include "objectcontrol/wizard/WizardRun.h"

#include <QSet>

namespace talvo::objectcontrol {

bool copyMenuEntryEntries(WizardRun& run)
{
    using K = WizardKeys;
    const QString table = QStringLiteral("MenuEntry");
    const QString tag = moveTag("copyMenuEntryEntries");
    Routine routine(tag, ErrorForm::Bounded);
    WizardContext& context = run.context;
    bool carried = false;
    routine.run([&] {
        db::Recordset source;
        db::Command command;
        QSet<QString> destinationKeys;
        if (!routine.step([&] {
                source = readRows(QStringLiteral("SELECT * FROM vw_MenuEntry WHERE ParentObjectId = ? ORDER BY Alias"),
                                  run.sourceConnection, {context.value(K::SubscriberPCHObjectId)});
                db::Recordset keys = readRows(QStringLiteral("SELECT Alias FROM vw_MenuEntry WHERE ParentObjectId = ?"),
                                              run.destinationConnection, {context.value(K::moved_PCHObjectId)});
                for (; !keys.eof(); keys.moveNext())
                    destinationKeys.insert(columnValue(keys, QStringLiteral("Alias")).toString().toLower());
                command = procedureCommand(run.destinationConnection, QStringLiteral("sp_ModifyMenuEntry"));
            }))
            return;
        const classTVC decision = context.value(K::DestinationSystem_CallerInput);
        carried = forEachRow(routine, source, [&] {
            const QString alias = columnValue(source, QStringLiteral("Alias")).toString();
            if (!destinationKeys.contains(alias.toLower())) {
                noteRowNotCopied(context, QStringLiteral("Caller input key"), alias, table, tag);
                return;
            }
            const ActionReference action =
                carryReference(referenceInRow(source, destinationColumns), callerInputConversations, decision,
                               run.sourceConnection, run.destinationConnection, tag);
            setArguments(command,
                         {{QStringLiteral("@Alias"), alias},
                          {QStringLiteral("@ParentObjectId"), context.value(K::moved_PCHObjectId)},
                          {QStringLiteral("@Locked"), columnValue(source, QStringLiteral("Locked"))},
                          {QStringLiteral("@Action"), action.action},
                          {QStringLiteral("@ConversationName"), action.conversation},
                          {QStringLiteral("@DestinationObjectId"), action.targetId},
                          {QStringLiteral("@DestinationObjectIdType"), action.targetType}},
                         context, table, tag);
            command.execute();
        });
    });
    return carried;
}

} // namespace talvo::objectcontrol
