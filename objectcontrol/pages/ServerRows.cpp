/*
 * Opens a forward-only, read-only recordset for the statement and its values, and copies each row
 * into a QVariantList with one value per field, in field order.
 */
#include "objectcontrol/pages/ServerRows.h"

#include "platform/database/Recordset.h"

namespace talvo::objectcontrol {

QList<ServerRow> readServerRows(const QString& sql, const db::Connection& server, const QList<QVariant>& values)
{
    db::Recordset found;
    found.open(sql, server, db::CursorType::ForwardOnly, db::LockType::ReadOnly, values);
    QList<ServerRow> rows;
    // A recordset that did not open yields an empty list.
    if (found.state() != db::ObjectState::Open)
        return rows;
    const int columns = found.fields().count();
    for (; !found.eof(); found.moveNext()) {
        ServerRow row;
        row.reserve(columns);
        for (int column = 0; column < columns; ++column)
            row.append(found.fields().item(column).value());
        rows.append(row);
    }
    return rows;
}

} // namespace talvo::objectcontrol
