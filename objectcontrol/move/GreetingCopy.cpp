/*
 * Copies a subscriber's greetings (MessagingRule rows) from the source onto the moved subscriber's
 * greetings on the destination. For each source and destination row that copyRowsByAlias hands
 * over, the after-greeting reference is carried first. Then only the listed columns are written
 * through ColumnCopy.
 */
#include "objectcontrol/move/AliasedRowCopy.h"
#include "objectcontrol/move/ColumnCopy.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/move/ReferenceRule.h"
#include "objectcontrol/move/SettingsSteps.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {

bool copyMessagingRuleEntries(WizardRun& run)
{
    using K = WizardKeys;
    // Only these and the after-greeting action are carried: the greeting's identity, its
    // parent and its recording stay the destination's.
    static const QStringList listedColumns{QStringLiteral("IgnoreDigits"),
                                           QStringLiteral("PlayWhat"),
                                           QStringLiteral("RepromptDelay"),
                                           QStringLiteral("Reprompts"),
                                           QStringLiteral("RuleString"),
                                           QStringLiteral("TimeExpires"),
                                           QStringLiteral("PlayPleaseRecordPrompt")};
    const AliasedRows greetings{
        QStringLiteral("SELECT * FROM vw_MessagingRule WHERE ParentObjectId = ? ORDER BY Alias"),
        run.context.value(K::SubscriberPCHObjectId),
        QStringLiteral("SELECT * FROM MessagingRule WHERE ParentObjectId = ?"),
        run.context.value(K::moved_PCHObjectId),
        QStringLiteral("Greeting"),
        QStringLiteral("MessagingRule"),
    };
    const QString tag = moveTag("copyMessagingRuleEntries");
    // The destination's after-greeting decision is read once and used for every greeting's
    // reference.
    const classTVC decision = run.context.value(K::DestinationSystem_AfterGreeting);
    const ColumnCopy copy(greetings.table, run.context, tag);
    return copyRowsByAlias(tag, run, greetings, [&](const db::Recordset& source, db::Recordset& destination) {
        // The reference is read from the source row's destinationColumns and passed through
        // carryReference with the call handler conversations, the decision and both connections.
        // The result is written into the same columns of the destination row.
        writeReference(destination, destinationColumns,
                       carryReference(referenceInRow(source, destinationColumns), callHandlerConversations, decision,
                                      run.sourceConnection, run.destinationConnection, tag));
        // A fixed list rather than columnsExcept: any column not listed, apart from the reference,
        // keeps the destination's value. A listed column the destination row lacks is noted as not
        // copied.
        copy.copy(source, destination, listedColumns);
    });
}

} // namespace talvo::objectcontrol
