/*
 * Splits one SQL statement into tokens whose texts, joined, give back the statement character for
 * character. A Tokenizer makes a single left-to-right pass and classifies each run of characters:
 * blanks and comments, quoted strings and names, words, variables, numbers, markers and symbols.
 * SqlTokens keeps that list and lets rewrites move over it while skipping blank tokens, match
 * parentheses and read dotted names. Rewrites edit or blank tokens in place, never removing any,
 * so positions found earlier stay valid until text() joins the result. Text the tokenizer cannot
 * read ends construction with an ErrorsInCommand failure.
 */
#include "server/dialect/SqlTokens.h"

#include "platform/Failure.h"
#include "platform/database/DataTypes.h"

namespace talvo::server {
namespace {

[[noreturn]] void raiseUnreadable(const QString& text)
{
    throw Failure(db::ErrorNumber::ErrorsInCommand, text);
}

bool startsName(QChar c)
{
    return c.isLetter() || c == u'_';
}

// Names may continue with $, # or @, so "t#1" and "@@ROWCOUNT" each read as one token. A leading #
// or $ does not start a name.
bool continuesName(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c == u'@';
}

// Reads the statement from left to right; every character lands in exactly one token.
class Tokenizer {
public:
    explicit Tokenizer(const QString& statement) : m_text(statement) {}

    // Each readToken consumes at least one character or throws, so the loop always ends.
    QList<SqlToken> tokens()
    {
        QList<SqlToken> tokens;
        while (m_at < m_text.size())
            tokens.append(readToken());
        return tokens;
    }

private:
    SqlToken readToken()
    {
        const qsizetype start = m_at;
        const QChar c = m_text[m_at];
        if (c.isSpace())
            return blank(start, skipWhile([](QChar next) { return next.isSpace(); }));
        if (startsWith(u"--"))
            return blank(start, skipWhile([](QChar next) { return next != u'\n'; }));
        if (startsWith(u"/*"))
            return blockComment();
        // Skipping the N before quoted() takes its start leaves the N out of the token's text.
        if ((c == u'N' || c == u'n') && peek(1) == u'\'') {
            ++m_at;
            return quoted(TokenKind::String, u'\'');
        }
        if (c == u'\'')
            return quoted(TokenKind::String, u'\'');
        if (c == u'[')
            return quoted(TokenKind::QuotedName, u']');
        if (c == u'"')
            return quoted(TokenKind::QuotedName, u'"');
        if (startsName(c))
            return plain(TokenKind::Word, start, skipWhile(continuesName));
        // A lone "@" still makes a Variable token, whose text is just "@".
        if (c == u'@') {
            ++m_at;
            return plain(TokenKind::Variable, start, skipWhile(continuesName));
        }
        if (c.isDigit())
            return number();
        if (c == u'?') {
            ++m_at;
            return plain(TokenKind::Marker, start, m_at);
        }
        return symbol();
    }

    template <typename Predicate>
    qsizetype skipWhile(Predicate predicate)
    {
        while (m_at < m_text.size() && predicate(m_text[m_at]))
            ++m_at;
        return m_at;
    }

    // Past the end, peek gives a null QChar, which matches none of the characters the callers test
    // for.
    QChar peek(qsizetype offset) const
    {
        return m_at + offset < m_text.size() ? m_text[m_at + offset] : QChar();
    }

    bool startsWith(QStringView text) const { return QStringView(m_text).mid(m_at).startsWith(text); }

    SqlToken plain(TokenKind kind, qsizetype from, qsizetype to) const
    {
        const QString text = m_text.mid(from, to - from);
        return {kind, text, text};
    }

    SqlToken blank(qsizetype from, qsizetype to) const { return plain(TokenKind::Blank, from, to); }

    SqlToken blockComment()
    {
        const qsizetype start = m_at;
        const qsizetype end = m_text.indexOf(u"*/", m_at + 2);
        if (end < 0)
            raiseUnreadable(QStringLiteral("Missing end comment mark '*/'."));
        m_at = end + 2;
        return blank(start, m_at);
    }

    // A quoted string or name, the closing quote doubled inside it. The token's text is
    // the quoted form without an N prefix; its value is what stands between the quotes.
    SqlToken quoted(TokenKind kind, QChar close)
    {
        const qsizetype start = m_at++;
        QString value;
        for (;;) {
            // A closing quote followed by another closing quote is an escaped quote. One copy is
            // added to the value and the search goes on. So 'it''s' gives the value it's, and
            // [a]]b] gives a]b.
            const qsizetype end = m_text.indexOf(close, m_at);
            if (end < 0)
                raiseUnreadable(QStringLiteral("Unclosed quotation mark after the character string '%1'.")
                                    .arg(m_text.mid(start + 1)));
            value += QStringView(m_text).mid(m_at, end - m_at);
            m_at = end + 1;
            if (peek(0) != close)
                break;
            value += close;
            ++m_at;
        }
        return {kind, m_text.mid(start, m_at - start), value};
    }

    SqlToken number()
    {
        const qsizetype start = m_at;
        const auto isDigit = [](QChar c) { return c.isDigit(); };
        skipWhile(isDigit);
        // A fraction is read only when a digit follows the dot, so "1." gives the number "1" and
        // then the symbol ".".
        if (peek(0) == u'.' && peek(1).isDigit()) {
            ++m_at;
            skipWhile(isDigit);
        }
        // An exponent needs a digit, with an optional sign before it. "1.5e-3" is one token, but
        // in "2e" the "e" becomes a separate word.
        if ((peek(0) == u'e' || peek(0) == u'E')
            && (peek(1).isDigit() || ((peek(1) == u'+' || peek(1) == u'-') && peek(2).isDigit()))) {
            // This skips the 'e' and the sign or first digit; skipWhile then takes the remaining
            // digits.
            m_at += 2;
            skipWhile(isDigit);
        }
        return plain(TokenKind::Number, start, m_at);
    }

    SqlToken symbol()
    {
        static constexpr QStringView pairs[] = {u"<>", u"<=", u">=", u"!="};
        constexpr QStringView singles = u"(),.;=<>+-*/%&|~";
        const qsizetype start = m_at;
        // Two-character operators are tried first, so "<=" is not split into "<" and "=".
        for (const QStringView pair : pairs) {
            if (startsWith(pair)) {
                m_at += 2;
                return plain(TokenKind::Symbol, start, m_at);
            }
        }
        // Any other character, such as '#', '^' or a lone '!', fails with the incorrect-syntax
        // message naming it.
        if (!singles.contains(m_text[m_at]))
            raiseIncorrectSyntax(m_text[m_at]);
        ++m_at;
        return plain(TokenKind::Symbol, start, m_at);
    }

    // Only a reference is held, so the statement must outlive the Tokenizer. The constructor below
    // uses it within a single expression.
    const QString& m_text;
    qsizetype m_at = 0;
};

} // namespace

void raiseIncorrectSyntax(const QString& near)
{
    raiseUnreadable(QStringLiteral("Incorrect syntax near '%1'.").arg(near));
}

SqlTokens::SqlTokens(const QString& statement) : m_tokens(Tokenizer(statement).tokens()) {}

qsizetype SqlTokens::next(qsizetype at) const
{
    // Starting from -1 finds the first non-blank token, and -1 comes back past the end.
    // previous(size()) gives the last non-blank token.
    for (++at; at < m_tokens.size(); ++at) {
        if (m_tokens[at].kind != TokenKind::Blank)
            return at;
    }
    return -1;
}

qsizetype SqlTokens::previous(qsizetype at) const
{
    for (--at; at >= 0; --at) {
        if (m_tokens[at].kind != TokenKind::Blank)
            return at;
    }
    return -1;
}

bool SqlTokens::isWord(qsizetype at, QStringView word) const
{
    // Only Word tokens match, so [EXEC] or "EXEC" in quotes is never taken as the keyword. A
    // position of -1 gives false, so lookups chained after a missing token stay harmless.
    return at >= 0 && m_tokens[at].kind == TokenKind::Word
        && m_tokens[at].value.compare(word, Qt::CaseInsensitive) == 0;
}

bool SqlTokens::isSymbol(qsizetype at, QStringView symbol) const
{
    return at >= 0 && m_tokens[at].kind == TokenKind::Symbol && m_tokens[at].value == symbol;
}

bool SqlTokens::isName(qsizetype at) const
{
    return at >= 0 && (m_tokens[at].kind == TokenKind::Word || m_tokens[at].kind == TokenKind::QuotedName);
}

qsizetype SqlTokens::closing(qsizetype open) const
{
    // Parentheses are counted from the given position. In "(a, (b))", closing(0) rises to depth 2,
    // falls back to 1, and returns at the last ")". Parentheses inside strings or quoted names are
    // not Symbol tokens, so they are not counted. Without a match the result is -1.
    int depth = 0;
    for (qsizetype at = open; at >= 0; at = next(at)) {
        if (isSymbol(at, u"("))
            ++depth;
        else if (isSymbol(at, u")") && --depth == 0)
            return at;
    }
    return -1;
}

qsizetype SqlTokens::opening(qsizetype close) const
{
    int depth = 0;
    for (qsizetype at = close; at >= 0; at = previous(at)) {
        if (isSymbol(at, u")"))
            ++depth;
        else if (isSymbol(at, u"(") && --depth == 0)
            return at;
    }
    return -1;
}

qsizetype SqlTokens::endOfDottedName(qsizetype start) const
{
    qsizetype end = start;
    // Because next skips blanks, "a . b" is one dotted name. The walk stops at a dot not followed
    // by a name, so in "t.*" the name ends at t.
    while (isSymbol(next(end), u".") && isName(next(next(end))))
        end = next(next(end));
    return end;
}

qsizetype SqlTokens::startOfDottedName(qsizetype end) const
{
    qsizetype start = end;
    while (isSymbol(previous(start), u".") && isName(previous(previous(start))))
        start = previous(previous(start));
    return start;
}

void SqlTokens::drop(qsizetype from, qsizetype to)
{
    // Each dropped token becomes a default Blank token with empty text. text() leaves it out and
    // next/previous pass over it, while every later position stays the same.
    for (qsizetype at = from; at <= to; ++at)
        m_tokens[at] = SqlToken{};
}

QString SqlTokens::text() const
{
    // Before any edit, the joined texts equal the original statement, blanks and comments
    // included.
    QString text;
    for (const SqlToken& token : m_tokens)
        text += token.text;
    return text;
}

} // namespace talvo::server
