/*
 * Copies a subscriber's contact rules from the source onto the moved subscriber's contact rules on
 * the destination. The source rows come from vw_ContactRule under the subscriber's PCH object id,
 * and the destination rows from ContactRule under the moved PCH object id. copyRowsByAlias hands
 * the callback a source row and a destination row, and ColumnCopy writes every column of the
 * source row except the excluded ones.
 */
#include "objectcontrol/move/AliasedRowCopy.h"
#include "objectcontrol/move/ColumnCopy.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/move/SettingsSteps.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {

bool copyContactRuleEntries(WizardRun& run)
{
    using K = WizardKeys;
    // The rule's identity, its parent and its recording stay the destination's.
    static const QStringList excludedColumns{QStringLiteral("ParentObjectId"),
                                             QStringLiteral("ContactRuleObjectId"),
                                             QStringLiteral("Alias"),
                                             QStringLiteral("StreamPath"),
                                             QStringLiteral("ParentAlias"),
                                             QStringLiteral("ParentObjectIdType"),
                                             QStringLiteral("Uid"),
                                             QStringLiteral("StreamText")};
    // Fields in order: source query and its parent id, destination query and its parent id, the
    // kind label, and the table that ColumnCopy notes uncopied columns under.
    const AliasedRows rules{
        QStringLiteral("SELECT * FROM vw_ContactRule WHERE ParentObjectId = ? ORDER BY Alias"),
        run.context.value(K::SubscriberPCHObjectId),
        QStringLiteral("SELECT * FROM ContactRule WHERE ParentObjectId = ?"),
        run.context.value(K::moved_PCHObjectId),
        QStringLiteral("Contact rule"),
        QStringLiteral("ContactRule"),
    };
    const QString tag = moveTag("copyContactRuleEntries");
    const ColumnCopy copy(rules.table, run.context, tag);
    return copyRowsByAlias(tag, run, rules, [&](const db::Recordset& source, db::Recordset& destination) {
        // The list is built from each source row, and the exclusions are matched regardless of
        // case.
        copy.copy(source, destination, ColumnCopy::columnsExcept(source, excludedColumns));
    });
}

} // namespace talvo::objectcontrol
