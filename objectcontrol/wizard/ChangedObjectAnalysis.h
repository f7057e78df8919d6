#pragma once

#include "objectcontrol/interface/classTVC.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"

#include <QList>
#include <QString>

#include <optional>

namespace talvo::objectcontrol {

class WizardRun;

// One row of a server procedure's result naming an object it changed; a Null column
// is none (an id is then empty).
struct ChangedRow {
    std::optional<qint32> operation;
    std::optional<qint32> table;
    std::optional<qint32> objectType;
    QString objectId;
};

// The rows of one result, in their order. A result that cannot be read (none, or
// closed) has no rows; a row that cannot be reached ends them. A column that cannot
// be read is logged and left out of its row.
QList<ChangedRow> readChangedRows(db::Recordset& result);

// Turns result rows into the changed-object records of the reports: who each change
// is shown as (the call handler that holds a changed key or greeting; the subscriber
// or subscriber template that owns a changed primary call handler), with its name and
// its link on the source server. Look-ups that fail are logged; the record keeps what
// was found.
class ChangedObjectAnalysis {
public:
    ChangedObjectAnalysis(const db::Connection& source, QString sourceServer);

    // None for a row that names no change (operation 5, or none).
    std::optional<classChangedObjects> recordOf(const ChangedRow& row) const;
    // The object's display name on the source server; empty when it is not found.
    QString getObjectName(qint32 objectType, const QString& objectId) const;

private:
    // The owner that a primary call handler stands for.
    void promoteToOwner(classChangedObjects& record) const;

    db::Connection m_source;
    QString m_sourceServer;
};

// Adds a record for every change that the result names to the run's "Changed Items"
// (made when the run has none), the first of equal keys staying.
void analyzeChangedObjects(WizardRun& run, db::Recordset& result);

} // namespace talvo::objectcontrol
