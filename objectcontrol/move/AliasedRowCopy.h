#pragma once

#include "platform/database/Recordset.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace talvo::objectcontrol {

class WizardRun;

// Settings rows of one kind that a source parent and a destination parent both hold
// under the same aliases, such as the greetings of two call handlers.
struct AliasedRows {
    // The statements of each side's rows; "?" is the parent's id.
    QString sourceStatement;
    QVariant sourceParent;
    QString destinationStatement;
    QVariant destinationParent;
    // The row's kind and table, as the report names a row the destination lacks.
    QString kind;
    QString table;
};

// Carries each source row onto the destination's row of the same alias (any case),
// found by a keyed look-up, and saves that row. A source row whose alias the destination
// lacks is noted as not copied and the others are still carried. copyRow writes the
// destination's current row. True when every row went through; each row is a step of
// the routine of the tag.
bool copyRowsByAlias(const QString& tag, WizardRun& run, const AliasedRows& rows,
                     const std::function<void(const db::Recordset& source, db::Recordset& destination)>& copyRow);

} // namespace talvo::objectcontrol
