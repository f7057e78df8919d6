#include "server/dialect/StatementRewriter.h"

#include "platform/Failure.h"
#include "platform/database/DataTypes.h"
#include "platform/database/Guid.h"
#include "server/dialect/TextConversions.h"

#include <algorithm>

namespace talvo::server {
namespace {

const QString bigintFunction = QStringLiteral("talvo_bigint");

bool namesEqual(const QString& left, QStringView right)
{
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

} // namespace

void StatementRewriter::rewrite()
{
    canonicaliseGuidLiterals();
    dropSchemaPrefixes();
    dropTableHints();
    rewriteStatementHead();
    rewriteBigintCasts();
    coerceInsertedValues();
    rewriteComparisons(coerceAssignments());
}

// GUIDs are stored in one form, so a GUID written in any form is written in that one.
// The N of N'...' is gone already: the tokens carry the plain quoted form.
void StatementRewriter::canonicaliseGuidLiterals()
{
    for (qsizetype at = 0; at < m_tokens.size(); ++at) {
        SqlToken& token = m_tokens[at];
        if (token.kind != TokenKind::String)
            continue;
        if (const auto guid = db::canonicalGuidText(token.value)) {
            token.value = *guid;
            token.text = u'\'' + *guid + u'\'';
        }
    }
}

// "dbo." and "master.dbo." name the one schema there is.
void StatementRewriter::dropSchemaPrefixes()
{
    const auto isPart = [this](qsizetype at, QStringView name) {
        return m_tokens.isName(at) && namesEqual(m_tokens[at].value, name);
    };
    for (qsizetype at = m_tokens.first(); at >= 0; at = m_tokens.next(at)) {
        const qsizetype dot = m_tokens.next(at);
        if (!m_tokens.isSymbol(dot, u".") || m_tokens.isSymbol(m_tokens.previous(at), u"."))
            continue;
        const qsizetype schema = m_tokens.next(dot);
        const qsizetype schemaDot = m_tokens.next(schema);
        if (isPart(at, u"master") && isPart(schema, u"dbo") && m_tokens.isSymbol(schemaDot, u"."))
            m_tokens.drop(at, schemaDot);
        else if (isPart(at, u"dbo"))
            m_tokens.drop(at, dot);
    }
}

// "FROM t WITH (UPDLOCK, HOLDLOCK)": a transaction of the embedded server holds its
// write lock from its start, and so already what such hints ask for the rows read.
void StatementRewriter::dropTableHints()
{
    for (qsizetype at = m_tokens.first(); at >= 0; at = m_tokens.next(at)) {
        const qsizetype open = m_tokens.next(at);
        if (!m_tokens.isWord(at, u"WITH") || !m_tokens.isSymbol(open, u"(") || !m_tokens.isName(m_tokens.previous(at)))
            continue;
        const qsizetype close = m_tokens.closing(open);
        if (close >= 0)
            m_tokens.drop(at, close);
    }
}

void StatementRewriter::rewriteStatementHead()
{
    const qsizetype head = m_tokens.first();
    if (m_tokens.isWord(head, u"INSERT") && !m_tokens.isWord(m_tokens.next(head), u"INTO"))
        m_tokens[head].text += QStringLiteral(" INTO");
    else if (m_tokens.isWord(head, u"DELETE"))
        dropDeleteTarget(head);
}

// "DELETE x FROM x WHERE ..." deletes from x.
void StatementRewriter::dropDeleteTarget(qsizetype deleteWord)
{
    const qsizetype target = m_tokens.next(deleteWord);
    if (!m_tokens.isName(target) || m_tokens.isWord(target, u"FROM"))
        return;
    const qsizetype targetEnd = m_tokens.endOfDottedName(target);
    const qsizetype from = m_tokens.next(targetEnd);
    const qsizetype source = m_tokens.next(from);
    if (!m_tokens.isWord(from, u"FROM") || !m_tokens.isName(source))
        return;
    if (namesEqual(m_tokens[targetEnd].value, m_tokens[m_tokens.endOfDottedName(source)].value))
        m_tokens.drop(target, from - 1);
}

// SQLite's CAST to an integer reads any text, giving 0 for what is no number; the
// server's fails instead.
void StatementRewriter::rewriteBigintCasts()
{
    for (qsizetype at = m_tokens.first(); at >= 0; at = m_tokens.next(at)) {
        const qsizetype open = m_tokens.next(at);
        if (!m_tokens.isWord(at, u"CAST") || !m_tokens.isSymbol(open, u"("))
            continue;
        const qsizetype close = m_tokens.closing(open);
        const qsizetype type = m_tokens.previous(close);
        const qsizetype as = m_tokens.previous(type);
        if (close < 0 || !m_tokens.isWord(type, u"BIGINT") || !m_tokens.isWord(as, u"AS"))
            continue;
        m_tokens[at] = SqlToken{TokenKind::Word, bigintFunction, bigintFunction};
        m_tokens.drop(m_tokens.previous(as) + 1, close - 1);
    }
}

// "UPDATE t SET a = 'x', b = '1' WHERE ...": each value takes its column's type. Returns
// the SET clause, whose "=" are assignments, not comparisons.
StatementRewriter::Span StatementRewriter::coerceAssignments()
{
    const qsizetype head = m_tokens.first();
    const qsizetype set = m_tokens.isWord(head, u"UPDATE") ? findOutsideParentheses(head, u"SET") : -1;
    if (set < 0)
        return {};
    const qsizetype where = findOutsideParentheses(set, u"WHERE");
    const Span clause{set, where >= 0 ? where : m_tokens.size()};

    for (qsizetype at = m_tokens.next(set); clause.contains(at);) {
        const Operand target = m_operands.startingAt(at);
        const qsizetype equals = m_tokens.next(target.last);
        if (!m_tokens.isSymbol(equals, u"="))
            break;
        const Operand value = m_operands.startingAt(m_tokens.next(equals));
        coerceLiteral(target, value);
        const qsizetype after = m_tokens.next(value.last);
        if (!m_tokens.isSymbol(after, u","))
            break;
        at = m_tokens.next(after);
    }
    return clause;
}

// "INSERT [INTO] t (a, b) VALUES ('x', '1')": each value takes its column's type.
void StatementRewriter::coerceInsertedValues()
{
    qsizetype at = m_tokens.first();
    if (!m_tokens.isWord(at, u"INSERT"))
        return;
    at = m_tokens.next(at);
    if (m_tokens.isWord(at, u"INTO"))
        at = m_tokens.next(at);
    if (!m_tokens.isName(at))
        return;
    const qsizetype columnList = m_tokens.next(m_tokens.endOfDottedName(at));
    const auto columns = m_operands.list(columnList);
    if (!columns)
        return;
    const qsizetype values = m_tokens.next(m_tokens.closing(columnList));
    if (!m_tokens.isWord(values, u"VALUES"))
        return;

    for (qsizetype row = m_tokens.next(values); m_tokens.isSymbol(row, u"(");) {
        const qsizetype close = m_tokens.closing(row);
        const auto items = m_operands.list(row);
        if (close < 0 || !items)
            return;
        for (qsizetype i = 0; i < std::min(columns->size(), items->size()); ++i)
            coerceLiteral(columns->at(i), items->at(i));
        const qsizetype after = m_tokens.next(close);
        row = m_tokens.isSymbol(after, u",") ? m_tokens.next(after) : -1;
    }
}

void StatementRewriter::rewriteComparisons(Span skipped)
{
    static constexpr QStringView comparisons[] = {u"=", u"<>", u"!=", u"<", u"<=", u">", u">="};
    for (qsizetype at = m_tokens.first(); at >= 0; at = m_tokens.next(at)) {
        if (skipped.contains(at))
            continue;
        if (m_tokens[at].kind == TokenKind::Symbol
            && std::find(std::begin(comparisons), std::end(comparisons), m_tokens[at].value) != std::end(comparisons)) {
            const Operand left = m_operands.endingAt(m_tokens.previous(at));
            const Operand right = m_operands.startingAt(m_tokens.next(at));
            reconcile(left, {right});
            reconcile(right, {left});
        } else if (m_tokens.isWord(at, u"BETWEEN")) {
            const Operand low = m_operands.startingAt(m_tokens.next(at));
            const qsizetype andWord = low.last >= 0 ? m_tokens.next(low.last) : -1;
            if (m_tokens.isWord(andWord, u"AND"))
                reconcile(subjectBefore(at), {low, m_operands.startingAt(m_tokens.next(andWord))});
        } else if (m_tokens.isWord(at, u"IN")) {
            if (const auto items = m_operands.list(m_tokens.next(at)))
                reconcile(subjectBefore(at), *items);
        }
    }
}

// The operand that "[NOT] BETWEEN" or "[NOT] IN" tests.
Operand StatementRewriter::subjectBefore(qsizetype keyword) const
{
    qsizetype before = m_tokens.previous(keyword);
    if (m_tokens.isWord(before, u"NOT"))
        before = m_tokens.previous(before);
    return m_operands.endingAt(before);
}

void StatementRewriter::reconcile(const Operand& subject, const QList<Operand>& others)
{
    if (subject.kind != Operand::Kind::Column)
        return;
    if (subject.columnKind == SchemaInfo::ColumnKind::Text) {
        if (std::any_of(others.begin(), others.end(), [](const Operand& other) { return other.isNumeric(); }))
            convertPerRow(subject);
        return;
    }
    for (const Operand& other : others)
        coerceLiteral(subject, other);
}

// A quoted value for an int or bit column is that number: '' is 0, and text that is no
// number fails the statement, as on the server.
void StatementRewriter::coerceLiteral(const Operand& column, const Operand& value)
{
    const auto kind = column.columnKind;
    if (column.kind != Operand::Kind::Column || value.kind != Operand::Kind::String
        || (kind != SchemaInfo::ColumnKind::Integer && kind != SchemaInfo::ColumnKind::Bit))
        return;
    SqlToken& literal = m_tokens[value.core];
    const QByteArray utf8 = literal.value.toUtf8();
    const auto number = strictInteger(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (!number) {
        throw Failure(db::ErrorNumber::ErrorsInCommand,
                      QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
                          .arg(literal.value, kind == SchemaInfo::ColumnKind::Bit ? u"bit" : u"int"));
    }
    const QString text = QString::number(*number);
    literal = SqlToken{TokenKind::Number, text, text};
}

// Each row's text is read as a number, so that 150 is not between 15 and 19 and text
// that is no number fails the statement.
void StatementRewriter::convertPerRow(const Operand& column)
{
    m_tokens[column.first].text.prepend(bigintFunction + u'(');
    m_tokens[column.last].text.append(u')');
}

qsizetype StatementRewriter::findOutsideParentheses(qsizetype from, QStringView word) const
{
    for (qsizetype at = m_tokens.next(from); at >= 0; at = m_tokens.next(at)) {
        if (m_tokens.isSymbol(at, u"("))
            at = m_tokens.closing(at);
        if (at < 0 || m_tokens.isWord(at, word))
            return at;
    }
    return -1;
}

} // namespace talvo::server
