#pragma once

#include "server/dialect/Dialect.h"
#include "server/dialect/OperandReader.h"
#include "server/dialect/SqlTokens.h"

namespace talvo::server {

// Rewrites the tokens of one statement (not a procedure call) into SQLite's dialect
// with the server's meaning.
class StatementRewriter {
public:
    StatementRewriter(SqlTokens& tokens, const SchemaInfo& schema) : m_tokens(tokens), m_operands(tokens, schema) {}

    void rewrite();

private:
    struct Span {
        qsizetype first = -1;
        qsizetype last = -1;
        bool contains(qsizetype at) const { return at >= first && at <= last; }
    };

    void canonicaliseGuidLiterals();
    void dropSchemaPrefixes();
    void dropTableHints();
    void rewriteStatementHead();
    void dropDeleteTarget(qsizetype deleteWord);
    void rewriteBigintCasts();
    Span coerceAssignments();
    void coerceInsertedValues();
    void rewriteComparisons(Span skipped);
    Operand subjectBefore(qsizetype keyword) const;

    // A text column against a number compares as numbers; a number column against
    // quoted text takes the text's number.
    void reconcile(const Operand& subject, const QList<Operand>& others);
    void coerceLiteral(const Operand& column, const Operand& value);
    void convertPerRow(const Operand& column);

    qsizetype findOutsideParentheses(qsizetype from, QStringView word) const;

    SqlTokens& m_tokens;
    OperandReader m_operands;
};

} // namespace talvo::server
