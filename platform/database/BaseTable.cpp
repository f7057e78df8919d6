/*
 * Finds the single table or view that a SELECT statement reads, so that its rows can be written
 * back. tokenize splits the statement into words, bracketed names, quoted texts and one-character
 * symbols. baseTableOf first scans the whole statement at parenthesis depth 0: it refuses it on
 * any word that combines or merges rows, and it notes the first FROM. It then reads the dotted
 * name after FROM and an optional alias. After that it accepts only the end of the statement, a
 * semicolon, or WHERE, ORDER or HAVING. Anything else that follows, such as a comma, JOIN or a
 * second name, gives none.
 */
#include "platform/database/BaseTable.h"

#include <QList>

#include <algorithm>

namespace talvo::db {
namespace {

struct Token {
    enum class Kind { Word, Bracketed, Quoted, Symbol };
    Kind kind;
    QString text;

    bool isWord(QLatin1String word) const
    {
        // Keywords match without regard to case, and only bare words can match, never bracketed or
        // quoted text.
        return kind == Kind::Word && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QChar symbol) const { return kind == Kind::Symbol && text == symbol; }
    // Quoted texts are not names, so a double-quoted table name gives none.
    bool isName() const { return kind == Kind::Word || kind == Kind::Bracketed; }
};

bool isWordLetter(QChar c)
{
    // Digits, @, # and $ are word letters, so numbers, variables and names such as #tmp each stay
    // one word.
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// Texts in quotes and brackets are kept whole, so that nothing inside them is taken
// for a keyword.
QList<Token> tokenize(const QString& statement)
{
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype size = statement.size();
    while (i < size) {
        const QChar c = statement.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'[') {
            // An unclosed quote or bracket runs to the end of the statement. For "'ab" the end
            // reaches size 3, mid(0, 4) gives "'ab", and the loop ends.
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype end = i + 1;
            while (end < size && statement.at(end) != close)
                ++end;
            // A doubled quote such as 'it''s' gives two quoted tokens, 'it' and 's'. Both are
            // quoted, so no keyword is found inside.
            tokens.append({c == u'[' ? Token::Kind::Bracketed : Token::Kind::Quoted, statement.mid(i, end + 1 - i)});
            i = end + 1;
        } else if (isWordLetter(c)) {
            const qsizetype start = i;
            while (i < size && isWordLetter(statement.at(i)))
                ++i;
            tokens.append({Token::Kind::Word, statement.mid(start, i - start)});
        } else {
            // Every other character is a symbol of its own, e.g. "(", ",", "." or "*".
            tokens.append({Token::Kind::Symbol, QString(c)});
            ++i;
        }
    }
    return tokens;
}

bool endsFromClause(const Token& token)
{
    // GROUP is missing here because makesRowsOfSeveral refuses it earlier.
    static const QList<QLatin1String> clauses{QLatin1String("WHERE"), QLatin1String("ORDER"), QLatin1String("HAVING")};
    return std::any_of(clauses.begin(), clauses.end(), [&](QLatin1String clause) { return token.isWord(clause); });
}

bool makesRowsOfSeveral(const Token& token)
{
    static const QList<QLatin1String> words{QLatin1String("UNION"), QLatin1String("INTERSECT"),
                                            QLatin1String("EXCEPT"), QLatin1String("GROUP"),
                                            QLatin1String("DISTINCT")};
    return std::any_of(words.begin(), words.end(), [&](QLatin1String word) { return token.isWord(word); });
}

QString unbracketed(const Token& token)
{
    return token.kind == Token::Kind::Bracketed ? token.text.mid(1, token.text.size() - 2) : token.text;
}

} // namespace

std::optional<BaseTable> baseTableOf(const QString& statement)
{
    const QList<Token> tokens = tokenize(statement);
    // A statement starting with anything else, such as WITH, gives none.
    if (tokens.isEmpty() || !tokens.first().isWord(QLatin1String("SELECT")))
        return std::nullopt;

    int depth = 0;
    qsizetype from = -1;
    // Depth skips words inside parentheses: in "SELECT COUNT(DISTINCT x) FROM t" the DISTINCT is
    // at depth 1 and is allowed. The scan covers the whole statement, so a UNION after FROM still
    // refuses it.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens.at(i);
        if (token.isSymbol(u'('))
            ++depth;
        else if (token.isSymbol(u')'))
            --depth;
        else if (depth == 0 && makesRowsOfSeveral(token))
            return std::nullopt;
        else if (depth == 0 && from < 0 && token.isWord(QLatin1String("FROM")))
            from = i;
    }
    if (from < 0)
        return std::nullopt;

    // The name, with its schema parts.
    qsizetype i = from + 1;
    // "FROM (SELECT ...)" stops here, since "(" is no name.
    if (i >= tokens.size() || !tokens.at(i).isName())
        return std::nullopt;
    BaseTable table{tokens.at(i).text, unbracketed(tokens.at(i))};
    // Each pass takes one "." and the name after it. "[db].dbo.[T]" gives written "[db].dbo.[T]"
    // and name "T".
    for (++i; i + 1 < tokens.size() && tokens.at(i).isSymbol(u'.') && tokens.at(i + 1).isName(); i += 2) {
        table.written += QLatin1Char('.') + tokens.at(i + 1).text;
        table.name = unbracketed(tokens.at(i + 1));
    }

    // An alias may follow; then the statement ends or goes on with another clause.
    if (i < tokens.size() && tokens.at(i).isWord(QLatin1String("AS")))
        ++i;
    // WHERE, ORDER and HAVING are not taken for an alias, so "FROM t WHERE" keeps WHERE as the
    // next clause.
    if (i < tokens.size() && tokens.at(i).isName() && !endsFromClause(tokens.at(i)))
        ++i;
    if (i < tokens.size() && tokens.at(i).isSymbol(u';'))
        ++i;
    // "FROM a, b", "FROM a JOIN b" and "FROM t; SELECT 1" all stop here.
    if (i < tokens.size() && !endsFromClause(tokens.at(i)))
        return std::nullopt;
    return table;
}

} // namespace talvo::db
