/*
 * Decides which grid columns to hide for a subscriber result. Each column definition's display
 * criterion is tested against the rows with the recordset's find, starting again from the first
 * row for every criterion. A definition with no criterion never hides its column, and entries that
 * are not classColumns are skipped.
 */
#include "rostavia/database/HiddenColumns.h"

#include "common/error/ErrorHandler.h"
#include "common/util/Utilities.h"
#include "rostavia/startup/ProgramState.h"
#include "rostavia/startup/classColumns.h"

namespace talvo::rostavia {
namespace {

bool anyRowMeets(db::Recordset& rs, const QString& criterion)
{
    // An empty result meets no criterion, so every column with a criterion is hidden, and the
    // recordset is not moved.
    if (rs.recordCount() < 1)
        return false;
    rs.moveFirst();
    try {
        return rs.find(criterion);
    } catch (const Failure& failure) {
        // A criterion on a field this result lacks is met by no row.
        if (failure.number() == db::ErrorNumber::ItemNotFound)
            return false;
        // Every failure other than a missing field goes on to the routine.
        throw;
    }
}

} // namespace

void checkHiddenColumnsForSubscribers(classRSV& node, db::Recordset& rs)
{
    Routine routine(QStringLiteral("[mdlTalvoDatabase]checkHiddenColumnsForSubscribers"), ErrorForm::BoundedWithStep,
                    Tracing::Untraced);
    routine.run([&] {
        Dictionary& hidden = node.dictColumnsHidden();
        // Cleared first so that columns hidden for an earlier result show again.
        hidden.clear();
        for (const auto& definition : programState().dictColumnDefinitions.entries()) {
            // The grid set-up also keeps columns without a definition here.
            if (definition.second.metaType() != QMetaType::fromType<classColumns>())
                continue;
            const QString criterion = definition.second.value<classColumns>().sDisplayCriteria();
            if (criterion.isEmpty())
                continue;
            // Each criterion runs in its own step; a criterion whose search fails never reaches
            // setDictItem, so its column stays shown.
            routine.step([&] {
                if (!anyRowMeets(rs, criterion))
                    setDictItem(hidden, definition.first, 1);
            });
        }
    });
}

} // namespace talvo::rostavia
