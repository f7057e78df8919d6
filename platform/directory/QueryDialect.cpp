/*
 * Translates a small SQL-like query, SELECT attributes FROM 'path' WHERE condition, into the
 * columns, source path and LDAP filter of a DirectoryQuery. Tokenizer first cuts the whole text
 * into words, quoted texts, numbers and symbols, ending with an End token. QueryParser then reads
 * those tokens by recursive descent: OR binds loosest, then AND, and NOT binds tightest. Every
 * syntax error throws the errors-in-command Failure with a one-based character position. For
 * example, WHERE sn='Sm*' AND NOT age>5 gives (&(sn=Sm*)(!(&(age>=5)(!(age=5))))).
 */
#include "platform/directory/QueryDialect.h"

#include "platform/directory/DirectoryErrors.h"
#include "platform/directory/LdapFilter.h"

#include <QRegularExpression>

namespace talvo::directory {
namespace {

enum class TokenKind { Word, Text, Number, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;
    qsizetype position = 0;
};

// Positions are zero-based indexes into the text; the message shows them counting from 1.
[[noreturn]] void refuseQuery(const QString& reason, qsizetype position)
{
    throw directoryFailure(errors::errorsInCommand,
                           QStringLiteral("The directory query cannot be read: %1 at character %2.")
                               .arg(reason)
                               .arg(position + 1));
}

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-');
}

class Tokenizer {
public:
    // Holds a reference to the text, which must outlive the Tokenizer; QueryParser uses it only
    // within its own constructor.
    explicit Tokenizer(const QString& text) : m_text(text) {}

    QList<Token> tokens()
    {
        QList<Token> tokens;
        for (;;) {
            while (m_at < m_text.size() && m_text.at(m_at).isSpace())
                ++m_at;
            if (m_at == m_text.size()) {
                // The End token's position is the text's length, so an error at the end points
                // just past the last character.
                tokens.append({TokenKind::End, {}, m_at});
                return tokens;
            }
            tokens.append(next());
        }
    }

private:
    Token next()
    {
        const qsizetype start = m_at;
        const QChar c = m_text.at(m_at);
        if (c == QLatin1Char('\''))
            return {TokenKind::Text, quotedText(), start};
        if (isWordStart(c)) {
            while (m_at < m_text.size() && isWordPart(m_text.at(m_at)))
                ++m_at;
            return {TokenKind::Word, m_text.mid(start, m_at - start), start};
        }
        // A minus starts a number only when a digit follows, so "-5" is a Number; inside a word
        // the minus is a word part, so "x-5" stays one Word.
        if (c.isDigit() || (c == QLatin1Char('-') && m_at + 1 < m_text.size() && m_text.at(m_at + 1).isDigit())) {
            ++m_at;
            while (m_at < m_text.size() && m_text.at(m_at).isDigit())
                ++m_at;
            return {TokenKind::Number, m_text.mid(start, m_at - start), start};
        }
        // Two-character operators are tried before the single ones, so "<=" is not read as "<"
        // followed by "=".
        for (const char* symbol : {"<>", "!=", "<=", ">="})
            if (m_text.mid(m_at, 2) == QLatin1String(symbol)) {
                m_at += 2;
                return {TokenKind::Symbol, QString::fromLatin1(symbol), start};
            }
        if (QStringLiteral("(),=<>").contains(c)) {
            ++m_at;
            return {TokenKind::Symbol, QString(c), start};
        }
        refuseQuery(QStringLiteral("unexpected \"%1\"").arg(c), start);
    }

    // A text between apostrophes; two apostrophes inside stand for one.
    QString quotedText()
    {
        // start keeps the opening apostrophe's position for the error, while m_at moves past it.
        const qsizetype start = m_at++;
        QString text;
        while (m_at < m_text.size()) {
            const QChar c = m_text.at(m_at++);
            if (c != QLatin1Char('\'')) {
                text += c;
            } else if (m_at < m_text.size() && m_text.at(m_at) == QLatin1Char('\'')) {
                text += c;
                ++m_at;
            } else {
                return text;
            }
        }
        refuseQuery(QStringLiteral("a text without its closing apostrophe"), start);
    }

    const QString& m_text;
    qsizetype m_at = 0;
};

// "(attribute=value)" where "*" in the value matches any characters; '*' alone asks for
// any value at all.
QString matchFilter(const QString& attribute, const QString& pattern)
{
    QString value;
    for (const QChar c : pattern) {
        // Runs of "*" collapse into one: 'a**b' becomes (attr=a*b), and '*' alone becomes
        // (attr=*), a presence test. Every other character is escaped one at a time.
        if (c != QLatin1Char('*'))
            value += escapeFilterValue(QString(c));
        else if (!value.endsWith(QLatin1Char('*')))
            value += c;
    }
    return QLatin1Char('(') + attribute + QLatin1Char('=') + value + QLatin1Char(')');
}

QString negated(const QString& filter)
{
    return QStringLiteral("(!%1)").arg(filter);
}

class QueryParser {
public:
    explicit QueryParser(const QString& text) : m_tokens(Tokenizer(text).tokens()) {}

    DirectoryQuery query()
    {
        expectKeyword("SELECT");
        QStringList columns{attributeName()};
        while (takeSymbol(","))
            columns.append(attributeName());
        expectKeyword("FROM");
        const Token path = take();
        if (path.kind != TokenKind::Text)
            refuseQuery(QStringLiteral("the path in apostrophes is missing"), path.position);
        // The path text is trimmed of spaces before it is parsed.
        DirectoryPath source = DirectoryPath::parse(path.text.trimmed());
        QString filter = QStringLiteral("(objectClass=*)");
        if (takeKeyword("WHERE"))
            filter = condition();
        // Anything left after the condition, such as a second WHERE, is refused instead of
        // ignored.
        if (peek().kind != TokenKind::End)
            refuseQuery(QStringLiteral("unexpected \"%1\"").arg(peek().text), peek().position);
        return {std::move(source), std::move(columns), std::move(filter)};
    }

private:
    const Token& peek() const { return m_tokens.at(m_next); }
    Token take()
    {
        // take never moves past the End token, so peek stays valid however many tokens are asked
        // for.
        const Token token = m_tokens.at(m_next);
        if (token.kind != TokenKind::End)
            ++m_next;
        return token;
    }

    bool takeKeyword(const char* keyword)
    {
        if (peek().kind != TokenKind::Word || peek().text.compare(QLatin1String(keyword), Qt::CaseInsensitive) != 0)
            return false;
        ++m_next;
        return true;
    }
    void expectKeyword(const char* keyword)
    {
        if (!takeKeyword(keyword))
            refuseQuery(QStringLiteral("%1 expected").arg(QLatin1String(keyword)), peek().position);
    }
    bool takeSymbol(const char* symbol)
    {
        if (peek().kind != TokenKind::Symbol || peek().text != QLatin1String(symbol))
            return false;
        ++m_next;
        return true;
    }

    QString attributeName()
    {
        // Attribute names are narrower than words: a word may start with "_" or hold non-ASCII
        // letters, and this check refuses both.
        static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9-]*$"));
        const Token token = take();
        if (token.kind != TokenKind::Word || !name.match(token.text).hasMatch())
            refuseQuery(QStringLiteral("an attribute name expected"), token.position);
        return token.text;
    }

    QString condition()
    {
        // OR gathers AND groups; a single alternative is returned bare rather than wrapped as
        // (|...).
        QStringList alternatives{conjunction()};
        while (takeKeyword("OR"))
            alternatives.append(conjunction());
        return alternatives.size() == 1 ? alternatives.constFirst()
                                        : QStringLiteral("(|%1)").arg(alternatives.join(QString()));
    }

    QString conjunction()
    {
        QStringList parts{unary()};
        while (takeKeyword("AND"))
            parts.append(unary());
        return parts.size() == 1 ? parts.constFirst() : QStringLiteral("(&%1)").arg(parts.join(QString()));
    }

    QString unary()
    {
        if (takeKeyword("NOT"))
            return negated(unary());
        if (takeSymbol("(")) {
            QString inner = condition();
            if (!takeSymbol(")"))
                refuseQuery(QStringLiteral("\")\" expected"), peek().position);
            return inner;
        }
        return comparison();
    }

    QString comparison()
    {
        const QString attribute = attributeName();
        const Token op = take();
        // Any symbol but "(", ")" and "," counts as an operator here; the chain below dispatches
        // on its text.
        if (op.kind != TokenKind::Symbol || op.text == QLatin1String("(") || op.text == QLatin1String(")")
            || op.text == QLatin1String(","))
            refuseQuery(QStringLiteral("a comparison expected"), op.position);
        const Token value = take();
        QString equal;
        QString assertion;
        if (value.kind == TokenKind::Text) {
            equal = matchFilter(attribute, value.text);
            // For the ordering filters "*" is no wildcard and is escaped, so cn>='a*' gives
            // (cn>=a\2a).
            assertion = escapeFilterValue(value.text);
        } else if (value.kind == TokenKind::Number
                   || (value.kind == TokenKind::Word
                       && (value.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
                           || value.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0))) {
            // TRUE and FALSE are written in capitals, the form LDAP booleans take; numbers go in
            // unchanged.
            assertion = value.kind == TokenKind::Word ? value.text.toUpper() : value.text;
            equal = QStringLiteral("(%1=%2)").arg(attribute, assertion);
        } else {
            refuseQuery(QStringLiteral("a value expected"), value.position);
        }
        const QString atLeast = QStringLiteral("(%1>=%2)").arg(attribute, assertion);
        const QString atMost = QStringLiteral("(%1<=%2)").arg(attribute, assertion);
        if (op.text == QLatin1String("="))
            return equal;
        if (op.text == QLatin1String("<>") || op.text == QLatin1String("!="))
            return negated(equal);
        if (op.text == QLatin1String(">="))
            return atLeast;
        if (op.text == QLatin1String("<="))
            return atMost;
        // Filters have no strict comparisons, so ">" becomes "at least and not equal": age>5 gives
        // (&(age>=5)(!(age=5))).
        if (op.text == QLatin1String(">"))
            return QStringLiteral("(&%1%2)").arg(atLeast, negated(equal));
        // Only "<" reaches this line, built the same way from at most and not equal.
        return QStringLiteral("(&%1%2)").arg(atMost, negated(equal));
    }

    QList<Token> m_tokens;
    qsizetype m_next = 0;
};

} // namespace

DirectoryQuery parseDirectoryQuery(const QString& text)
{
    return QueryParser(text).query();
}

} // namespace talvo::directory
