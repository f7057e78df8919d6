/*
 * Reads one operand from the token list: forward from its first token, backward from its last, or
 * a parenthesised comma-separated list. Each result carries its kind, the token span it covers
 * and, for a column, the SchemaInfo kind of its last name part. A failed read gives an empty
 * Operand or nullopt, which callers test through its last index. Backward reading finds a
 * candidate start and re-reads forward, so both directions share one grammar.
 */
#include "server/dialect/OperandReader.h"

#include <algorithm>
#include <iterator>

namespace talvo::server {
namespace {

// Words that stand before a parenthesis without calling a function.
bool isKeyword(const QString& word)
{
    // Words that may precede "(" without calling a function, such as "in (" or "exists (".
    static constexpr QStringView keywords[] = {
        u"all",  u"and",  u"any",  u"as",     u"between", u"by",     u"case",     u"distinct",
        u"else", u"end",  u"exists", u"from", u"having",  u"in",     u"into",     u"is",
        u"join", u"like", u"not",  u"on",     u"or",      u"select", u"set",      u"some",
        u"then", u"union", u"values", u"when", u"where",
    };
    return std::any_of(std::begin(keywords), std::end(keywords),
                       [&word](QStringView keyword) { return word.compare(keyword, Qt::CaseInsensitive) == 0; });
}

} // namespace

bool OperandReader::isFunctionName(qsizetype at) const
{
    // at >= 0 covers previous() running off the start of the tokens.
    return at >= 0 && m_tokens[at].kind == TokenKind::Word && m_tokens.isSymbol(m_tokens.next(at), u"(")
        && !isKeyword(m_tokens[at].value);
}

Operand OperandReader::startingAt(qsizetype first) const
{
    if (first < 0)
        return {};
    if (m_tokens.isSymbol(first, u"("))
        return inParentheses(first);
    const qsizetype following = m_tokens.next(first);
    // A sign directly before a number makes one Number operand spanning both tokens, so "-5" reads
    // as a single value.
    if ((m_tokens.isSymbol(first, u"-") || m_tokens.isSymbol(first, u"+")) && following >= 0
        && m_tokens[following].kind == TokenKind::Number)
        return {Operand::Kind::Number, first, following, following, std::nullopt};
    // Tested before isName so "talvo_bigint(x)" is read as a call, not as a column.
    if (isFunctionName(first))
        return call(first);
    if (m_tokens.isName(first))
        return name(first);
    switch (m_tokens[first].kind) {
    case TokenKind::Number:
        return {Operand::Kind::Number, first, first, first, std::nullopt};
    case TokenKind::String:
        return {Operand::Kind::String, first, first, first, std::nullopt};
    default:
        return {Operand::Kind::Other, first, first, first, std::nullopt};
    }
}

Operand OperandReader::endingAt(qsizetype last) const
{
    qsizetype first = last;
    // From ")" back to its "(", and one more token back when that is a function name, so a whole
    // call is found.
    if (m_tokens.isSymbol(last, u")")) {
        first = m_tokens.opening(last);
        if (isFunctionName(m_tokens.previous(first)))
            first = m_tokens.previous(first);
    } else if (m_tokens.isName(last)) {
        first = m_tokens.startOfDottedName(last);
    }
    const Operand operand = startingAt(first);
    // Only a forward reading ending exactly at last is accepted; otherwise last does not end an
    // operand.
    return operand.last == last ? operand : Operand{};
}

std::optional<QList<Operand>> OperandReader::list(qsizetype open) const
{
    const qsizetype close = m_tokens.isSymbol(open, u"(") ? m_tokens.closing(open) : -1;
    if (close < 0)
        return std::nullopt;
    QList<Operand> items;
    for (qsizetype at = m_tokens.next(open); at != close;) {
        const Operand item = startingAt(at);
        const qsizetype after = m_tokens.next(item.last);
        // Each item must be followed by a comma or the close: "(1, 2)" gives two Numbers, "(1 2)"
        // gives nullopt.
        if (item.last < 0 || (after != close && !m_tokens.isSymbol(after, u",")))
            return std::nullopt;
        items.append(item);
        at = after == close ? close : m_tokens.next(after);
    }
    return items;
}

Operand OperandReader::inParentheses(qsizetype open) const
{
    const qsizetype close = m_tokens.closing(open);
    if (close < 0)
        return {Operand::Kind::Other, open, open, open, std::nullopt};
    Operand inner = startingAt(m_tokens.next(open));
    // Parentheses around exactly one operand keep its kind, so "(5)" is a Number spanning all
    // three tokens while "(a + 1)" becomes Other.
    if (inner.kind == Operand::Kind::Other || inner.last != m_tokens.previous(close))
        return {Operand::Kind::Other, open, close, open, std::nullopt};
    inner.first = open;
    inner.last = close;
    return inner;
}

Operand OperandReader::call(qsizetype name) const
{
    const qsizetype close = m_tokens.closing(m_tokens.next(name));
    // Of all calls only talvo_bigint counts as numeric, and only when its parentheses close.
    const bool isBigint = m_tokens[name].value.compare(u"talvo_bigint", Qt::CaseInsensitive) == 0;
    return {isBigint && close >= 0 ? Operand::Kind::NumericCall : Operand::Kind::Other, name,
            close >= 0 ? close : name, name, std::nullopt};
}

Operand OperandReader::name(qsizetype first) const
{
    const qsizetype last = m_tokens.endOfDottedName(first);
    // The kind comes from the last part of a dotted name, so "t.Alias" looks up "alias".
    const auto kind = m_schema.kindOf(m_tokens[last].value);
    return {kind ? Operand::Kind::Column : Operand::Kind::Other, first, last, last, kind};
}

} // namespace talvo::server
