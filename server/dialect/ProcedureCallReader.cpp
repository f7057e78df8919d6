/*
 * Parses an EXEC or EXECUTE statement into a procedure name and its named arguments.
 * readProcedureCall checks the first word and hands the tokens to a ProcedureCallReader, which
 * walks them once from left to right. The walk stops at the end or at a semicolon. Any token that
 * does not fit raises the incorrect-syntax failure, naming the token that was found.
 */
#include "server/dialect/ProcedureCallReader.h"

namespace talvo::server {
namespace {

class ProcedureCallReader {
public:
    explicit ProcedureCallReader(const SqlTokens& tokens) : m_tokens(tokens) {}

    ProcedureCallText read(qsizetype exec)
    {
        const qsizetype name = m_tokens.next(exec);
        if (!m_tokens.isName(name))
            failNear(name);
        // Only the last part of a dotted name is kept, without its quotes, so "EXEC dbo.[Proc]"
        // calls "Proc".
        const qsizetype nameEnd = m_tokens.endOfDottedName(name);
        ProcedureCallText call{m_tokens[nameEnd].value, {}};

        qsizetype at = m_tokens.next(nameEnd);
        // The first argument needs no comma; each later one must start with one. A call with no
        // arguments ends at once.
        while (at >= 0 && !m_tokens.isSymbol(at, u";")) {
            if (!call.arguments.isEmpty()) {
                if (!m_tokens.isSymbol(at, u","))
                    failNear(at);
                at = m_tokens.next(at);
            }
            at = readArgument(at, call.arguments);
        }
        // At this point the reader stands on a ";" or at -1. Anything after the semicolon, even a
        // second ";", is rejected.
        if (at >= 0 && m_tokens.next(at) >= 0)
            failNear(m_tokens.next(at));
        return call;
    }

private:
    // Reads "@name = value" at the position; returns the position after it.
    qsizetype readArgument(qsizetype at, QList<ProcedureArgumentText>& arguments)
    {
        // The argument's name is the Variable token's value, which keeps its "@".
        if (at < 0 || m_tokens[at].kind != TokenKind::Variable)
            failNear(at);
        const qsizetype equals = m_tokens.next(at);
        if (!m_tokens.isSymbol(equals, u"="))
            failNear(equals);
        qsizetype value = m_tokens.next(equals);
        ProcedureArgumentText argument{m_tokens[at].value, {}, std::nullopt};
        if (value < 0)
            failNear(value);

        const SqlToken& token = m_tokens[value];
        if (token.kind == TokenKind::String) {
            argument.value = token.value;
        } else if (token.kind == TokenKind::Marker) {
            // Markers are numbered from 0 in the order they appear in this call. "@a = ?, @b =
            // 'x', @c = ?" gives markers 0 and 2 no value; it gives @a marker 0 and @c marker 1.
            argument.marker = m_markers++;
        } else if (!m_tokens.isWord(value, u"NULL")) { // NULL leaves the value null
            QString number;
            // A minus sign is its own Symbol token. It is glued back onto the number that must
            // follow it, so "- 5" reads as -5.
            if (m_tokens.isSymbol(value, u"-")) {
                number = QStringLiteral("-");
                value = m_tokens.next(value);
            }
            if (value < 0 || m_tokens[value].kind != TokenKind::Number)
                failNear(value);
            number += m_tokens[value].text;
            argument.value = numberValue(number);
        }
        arguments.append(argument);
        return m_tokens.next(value);
    }

    // Text that fits a 64-bit integer becomes a qlonglong: "-12" gives -12. Anything else becomes
    // a double, such as "1.5" or a number too large for the integer.
    static QVariant numberValue(const QString& text)
    {
        bool whole = false;
        const qlonglong value = text.toLongLong(&whole);
        return whole ? QVariant(value) : QVariant(text.toDouble());
    }

    [[noreturn]] void failNear(qsizetype at) const
    {
        // Past the end (-1), the message names the last non-blank token instead.
        if (at >= 0)
            raiseIncorrectSyntax(m_tokens[at].text);
        raiseIncorrectSyntax(m_tokens[m_tokens.previous(m_tokens.size())].text);
    }

    const SqlTokens& m_tokens;
    int m_markers = 0;
};

} // namespace

std::optional<ProcedureCallText> readProcedureCall(const SqlTokens& tokens)
{
    const qsizetype head = tokens.first();
    if (!tokens.isWord(head, u"EXEC") && !tokens.isWord(head, u"EXECUTE"))
        return std::nullopt;
    return ProcedureCallReader(tokens).read(head);
}

} // namespace talvo::server
