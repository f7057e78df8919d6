#pragma once

#include "server/dialect/Dialect.h"
#include "server/dialect/SqlTokens.h"

#include <optional>

namespace talvo::server {

// An operand of a comparison, as far as the rewrites need to know it.
struct Operand {
    enum class Kind {
        Column,      // a column the schema knows, qualified or not
        Number,      // a numeric literal
        NumericCall, // talvo_bigint(...)
        String,      // a string literal
        Other,
    };
    Kind kind = Kind::Other;
    qsizetype first = -1; // its tokens, parentheses around it included
    qsizetype last = -1;
    qsizetype core = -1;  // the literal's token, or the column's name token
    std::optional<SchemaInfo::ColumnKind> columnKind;

    bool isNumeric() const { return kind == Kind::Number || kind == Kind::NumericCall; }
};

// Reads simple operands out of a statement's tokens: a column, a literal, a call, each
// possibly in parentheses. Anything larger reads as Kind::Other.
class OperandReader {
public:
    OperandReader(const SqlTokens& tokens, const SchemaInfo& schema) : m_tokens(tokens), m_schema(schema) {}

    Operand startingAt(qsizetype first) const;
    Operand endingAt(qsizetype last) const;
    // The items of a parenthesised list "(a, b, c)" that opens at the position;
    // nullopt when one of them is no simple operand.
    std::optional<QList<Operand>> list(qsizetype open) const;

private:
    bool isFunctionName(qsizetype at) const;
    Operand inParentheses(qsizetype open) const;
    Operand call(qsizetype name) const;
    Operand name(qsizetype first) const;

    const SqlTokens& m_tokens;
    const SchemaInfo& m_schema;
};

} // namespace talvo::server
