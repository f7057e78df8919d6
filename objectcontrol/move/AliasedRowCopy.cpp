/*
 * Carries settings rows from a source parent onto the destination parent's rows that share each
 * row's alias. Both sides are opened in one guarded step, and then each source row is copied on
 * its own.
 */
#include "objectcontrol/move/AliasedRowCopy.h"

#include "common/error/ErrorHandler.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/wizard/WizardRun.h"

#include <optional>

namespace talvo::objectcontrol {

bool copyRowsByAlias(const QString& tag, WizardRun& run, const AliasedRows& rows,
                     const std::function<void(const db::Recordset& source, db::Recordset& destination)>& copyRow)
{
    Routine routine(tag, ErrorForm::Bounded);
    bool carried = false;
    routine.run([&] {
        db::Recordset source;
        db::Recordset destinationRows;
        std::optional<RowsByAlias> destination;
        // If opening either side fails, no row is copied and carried stays false.
        if (!routine.step([&] {
                source = run.sourceConnection.execute(rows.sourceStatement, {rows.sourceParent});
                destinationRows =
                    rowsForUpdate(rows.destinationStatement, run.destinationConnection, {rows.destinationParent});
                destination.emplace(destinationRows);
            }))
            return;
        carried = forEachRow(routine, source, [&] {
            const QString alias = columnValue(source, QStringLiteral("Alias")).toString();
            // moveTo finds the destination row with a matching alias, so copyRow and update act on
            // that row. A miss skips only this source row.
            if (!destination->moveTo(alias)) {
                noteRowNotCopied(run.context, rows.kind, alias, rows.table, tag);
                return;
            }
            copyRow(source, destinationRows);
            // Saves the destination row before the loop moves on.
            destinationRows.update();
        });
    });
    return carried;
}

} // namespace talvo::objectcontrol
