#pragma once

#include "platform/database/RowSet.h"

#include <QString>

#include <vector>

namespace talvo::db {

// A row set's sort, "A ASC, B DESC": column names without regard to case (in [ ] when
// they hold blanks), ascending unless DESC is given. Null sorts first, text without
// regard to case; rows that compare equal keep their order.
class SortOrder {
public:
    // Throws ItemNotFound for a column the rows do not have, BadArgument for a key
    // without a name.
    static SortOrder parse(const QString& text, const RowSet& rows);

    // The row ids in this order; an empty sort gives the rows' natural order.
    std::vector<int> arrange(std::vector<int> order, const RowSet& rows) const;

private:
    struct Key {
        int column;
        bool descending;
    };
    QList<Key> m_keys;
};

} // namespace talvo::db
