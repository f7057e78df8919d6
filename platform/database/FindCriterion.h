#pragma once

#include "platform/database/RowSet.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace talvo::db {

// A row set search criterion, "Column op value": op one of = <> < > <= >= LIKE; the
// value a number or text between ' (the quote doubled inside); a column name with
// blanks between [ ]. LIKE takes * and % for any run of letters. Text compares
// without regard to case, GUIDs in either form; a Null field meets no criterion.
class FindCriterion {
public:
    enum class Operator { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, Like };

    // Throws BadArgument when the text is no such criterion.
    static FindCriterion parse(const QString& text);

    const QString& column() const { return m_column; }
    Operator op() const { return m_operator; }
    const QVariant& value() const { return m_value; }

    // The test of one row of these rows. Throws ItemNotFound when they have no such
    // column, WrongType when the value does not convert to the column's type.
    std::function<bool(int row)> matcherFor(const RowSet& rows) const;

private:
    QString m_column;
    Operator m_operator = Operator::Equal;
    QVariant m_value; // text, or a number
};

} // namespace talvo::db
