/*
 * Copies the caller input keys (menu entries) of a subscriber's handler by calling
 * sp_ModifyMenuEntry on the destination once per source entry. It first reads which aliases the
 * moved handler already has on the destination. Then callForEachRow walks the source entries in
 * alias order. An alias the destination lacks is noted as not copied. The others get their carried
 * action and their Locked value.
 */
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
    WizardContext& context = run.context;
    // The keys the destination's handler has: a key it lacks cannot be set.
    QSet<QString> destinationKeys;
    // Bounded, untraced routine. If its step fails, keysRead stays false.
    Routine keys(moveTag("readDestinationKeys"), ErrorForm::Bounded, Tracing::Untraced);
    bool keysRead = false;
    keys.run([&] {
        keysRead = keys.step([&] {
            db::Recordset rows = run.destinationConnection.execute(
                QStringLiteral("SELECT Alias FROM vw_MenuEntry WHERE ParentObjectId = ?"),
                {context.value(K::moved_PCHObjectId)});
            // Aliases are lowered so that the check below ignores case: a source "A" finds a
            // destination "a".
            for (; !rows.eof(); rows.moveNext())
                destinationKeys.insert(columnValue(rows, QStringLiteral("Alias")).toString().toLower());
        });
    });
    // Without the destination's keys no entry can be checked, so none is attempted and the step
    // reports failure.
    if (!keysRead)
        return false;
    const classTVC decision = context.value(K::DestinationSystem_CallerInput);
    // The command is prepared once and reused for every source row. The result is false if
    // reading, preparing or any row failed.
    return callForEachRow(tag, run,
                          QStringLiteral("SELECT * FROM vw_MenuEntry WHERE ParentObjectId = ? ORDER BY Alias"),
                          context.value(K::SubscriberPCHObjectId), QStringLiteral("sp_ModifyMenuEntry"),
                          [&](const db::Recordset& key, db::Command& command) {
                              const QString alias = columnValue(key, QStringLiteral("Alias")).toString();
                              if (!destinationKeys.contains(alias.toLower())) {
                                  // Recorded as "Caller input key: <alias> (Table: MenuEntry)" in
                                  // the run's NotCopied list, and the row is skipped without
                                  // calling the procedure.
                                  noteRowNotCopied(context, QStringLiteral("Caller input key"), alias, table, tag);
                                  return;
                              }
                              const ActionReference action =
                                  carryReference(referenceInRow(key, destinationColumns), callerInputConversations,
                                                 decision, run.sourceConnection, run.destinationConnection, tag);
                              // An argument the procedure does not declare is noted as a
                              // not-copied field named without its "@", e.g. "Field: Locked
                              // (Table: MenuEntry)".
                              setArguments(command,
                                           {{QStringLiteral("@Alias"), alias},
                                            {QStringLiteral("@ParentObjectId"), context.value(K::moved_PCHObjectId)},
                                            {QStringLiteral("@Locked"), columnValue(key, QStringLiteral("Locked"))},
                                            {QStringLiteral("@Action"), action.action},
                                            {QStringLiteral("@ConversationName"), action.conversation},
                                            {QStringLiteral("@DestinationObjectId"), action.targetId},
                                            {QStringLiteral("@DestinationObjectIdType"), action.targetType}},
                                           context, table, tag);
                              command.execute();
                          });
}

} // namespace talvo::objectcontrol
