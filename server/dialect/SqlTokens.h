#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace talvo::server {

enum class TokenKind {
    Blank,      // white space and comments, and whatever a rewrite dropped
    Word,       // a keyword or a plain name
    QuotedName, // [name] or "name"
    String,     // 'text' or N'text'
    Number,
    Marker,   // ?
    Variable, // @name
    Symbol,   // operators and punctuation
};

struct SqlToken {
    TokenKind kind = TokenKind::Blank;
    QString text;  // as it goes into the translated statement
    QString value; // a name without its quotes, a string's content; otherwise the text
};

// One statement split into tokens, for rewrites that edit tokens in place: texts change
// or are dropped, but no token moves, so positions stay valid. Joining the texts gives
// the statement. Positions below are indexes; -1 stands for "none".
// Throws the failure a server gives for a statement it cannot read (ErrorsInCommand).
[[noreturn]] void raiseIncorrectSyntax(const QString& near);

class SqlTokens {
public:
    // Throws a talvo::Failure (ErrorsInCommand) for text that is no SQL, such as an
    // unclosed quotation mark.
    explicit SqlTokens(const QString& statement);

    qsizetype size() const { return m_tokens.size(); }
    SqlToken& operator[](qsizetype at) { return m_tokens[at]; }
    const SqlToken& operator[](qsizetype at) const { return m_tokens[at]; }

    // The first, next or previous token that is not blank.
    qsizetype first() const { return next(-1); }
    qsizetype next(qsizetype at) const;
    qsizetype previous(qsizetype at) const;

    bool isWord(qsizetype at, QStringView word) const;
    bool isSymbol(qsizetype at, QStringView symbol) const;
    bool isName(qsizetype at) const; // a plain or quoted name

    // The parenthesis that matches the one at the position, or -1.
    qsizetype closing(qsizetype open) const;
    qsizetype opening(qsizetype close) const;

    // The last position of a dotted name (a.b.c) that starts at the position, and the
    // first position of one that ends there.
    qsizetype endOfDottedName(qsizetype start) const;
    qsizetype startOfDottedName(qsizetype end) const;

    // Drops the tokens from..to (both included).
    void drop(qsizetype from, qsizetype to);

    QString text() const;

private:
    QList<SqlToken> m_tokens;
};

} // namespace talvo::server
