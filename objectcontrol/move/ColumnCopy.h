#pragma once

#include "platform/database/Recordset.h"

#include <QString>
#include <QStringList>

namespace talvo::objectcontrol {

class WizardContext;

// Carries a settings row's columns onto the current row of the same table on the
// destination, column by column. A column the destination's row lacks is noted as not
// copied ("Field: <column> (Table: <table>)") and the copy goes on; a value the
// destination refuses is raised. The caller saves the row.
class ColumnCopy {
public:
    ColumnCopy(QString table, WizardContext& context, QString tag);

    // Every column of the source row but the excluded ones (compared without regard to
    // case), in the source row's order.
    static QStringList columnsExcept(const db::Recordset& source, const QStringList& excluded);

    // Writes the columns' values (Null stays Null). With tracing, each column's write is
    // logged first.
    void copy(const db::Recordset& source, db::Recordset& destination, const QStringList& columns,
              bool traced = false) const;

private:
    QString m_table;
    WizardContext& m_context;
    QString m_tag;
};

} // namespace talvo::objectcontrol
