#pragma once

#include <QString>

#include <optional>

namespace talvo::db {

// The one table or view whose rows a SELECT returns, which the rows can be written
// back to.
struct BaseTable {
    QString written; // as the statement names it, e.g. "dbo.Agency" or "[vw_Rule]"
    QString name;    // the object's own name, without schema and brackets
};

// None when the statement is no SELECT from a single table or view: a join, a list of
// tables, a derived table, a union, grouping or DISTINCT.
std::optional<BaseTable> baseTableOf(const QString& statement);

} // namespace talvo::db
