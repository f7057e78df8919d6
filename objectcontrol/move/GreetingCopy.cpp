#include "common/error/ErrorHandler.h"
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
    static const QStringList listedColumns{QStringLiteral("IgnoreDigits"), QStringLiteral("PlayWhat"),
                                           QStringLiteral("RepromptDelay"), QStringLiteral("Reprompts"),
                                           QStringLiteral("RuleString"), QStringLiteral("TimeExpires"),
                                           QStringLiteral("PlayPleaseRecordPrompt")};
    const AliasedRows greetings{
        QStringLiteral("SELECT * FROM vw_MessagingRule WHERE ParentObjectId = ? ORDER BY Alias"),
        run.context.value(K::SubscriberPCHObjectId),
        QStringLiteral("SELECT * FROM MessagingRule WHERE ParentObjectId = ?"),
        run.context.value(K::moved_PCHObjectId),
        QStringLiteral("Greeting"),
        QStringLiteral("MessagingRule"),
    };
    Routine routine(moveTag("copyMessagingRuleEntries"), ErrorForm::Bounded);
    const classTVC decision = run.context.value(K::DestinationSystem_AfterGreeting);
    const ColumnCopy copy(greetings.table, run.context, routine.tag());
    bool carried = false;
    routine.run([&] {
        carried = copyRowsByAlias(routine, run, greetings, [&](const db::Recordset& source, db::Recordset& destination) {
            writeReference(destination, destinationColumns,
                           carryReference(referenceInRow(source, destinationColumns), callHandlerConversations,
                                          decision, run.sourceConnection, run.destinationConnection, routine.tag()));
            copy.copy(source, destination, listedColumns);
        });
    });
    return carried;
}

} // namespace talvo::objectcontrol
