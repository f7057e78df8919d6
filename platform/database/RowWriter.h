#pragma once

#include "platform/database/BaseTable.h"
#include "platform/database/Connection.h"
#include "platform/database/RowSet.h"

#include <map>
#include <optional>

namespace talvo::db {

// Writes changed, new and deleted rows back to the table or view they were read from,
// by its key column, and keeps the shared rows in step. Throws NotAllowed when the
// rows have no single base table or the base has no key among the rows' columns.
class RowWriter {
public:
    using Changes = std::map<int, QVariant>; // column → new value

    RowWriter(Connection connection, std::optional<BaseTable> base);

    void update(RowSet& rows, int row, const Changes& changes);
    // Inserts the set values; a GUID key left empty is given a new GUID first, so that
    // the row can be found again. Returns the new row's id.
    int insert(RowSet& rows, Changes values);
    void remove(RowSet& rows, int row);

private:
    int keyColumn(const RowSet& rows);
    void run(const QString& sql, const QList<QVariant>& values);

    Connection m_connection;
    std::optional<BaseTable> m_base;
    std::optional<int> m_keyColumn;
};

} // namespace talvo::db
