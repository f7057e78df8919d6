/*
 * Parses a search criterion text into a column, an operator and a value, and turns it into a
 * per-row test over a RowSet. CriterionReader walks the text once with a single position, so
 * column, op and value must be read in that order, and each skips leading blanks. matcherFor
 * resolves the column and converts the value once, then returns a closure that compares each row's
 * field against it.
 */
#include "platform/database/FindCriterion.h"

#include "platform/database/Guid.h"
#include "platform/database/LayerFailures.h"
#include "platform/database/QuotedText.h"
#include "platform/database/ValueCoercion.h"
#include "platform/database/ValueOrder.h"

#include <QRegularExpression>

namespace talvo::db {
namespace {

using Operator = FindCriterion::Operator;

// Every parse error goes through here and quotes the whole criterion text, not just the part that
// failed.
[[noreturn]] void refuse(const QString& text)
{
    fail::badArgument(QStringLiteral("\"%1\" is no valid search criterion.").arg(text));
}

// Reads the criterion from left to right.
class CriterionReader {
public:
    explicit CriterionReader(const QString& text) : m_text(text) {}

    // A bracketed name runs to the first ']' and may hold blanks. A bare name stops at a blank or
    // at =, < or >, so "Age>=5" yields "Age". Either may come out empty, which parse refuses.
    QString column()
    {
        skipBlanks();
        if (peek() == u'[') {
            const qsizetype close = m_text.indexOf(u']', m_position);
            if (close < 0)
                refuse(m_text);
            const QString name = m_text.mid(m_position + 1, close - m_position - 1);
            m_position = close + 1;
            return name;
        }
        const qsizetype start = m_position;
        while (m_position < m_text.size() && !m_text.at(m_position).isSpace() && !isOperatorLetter(peek()))
            ++m_position;
        return m_text.mid(start, m_position - start);
    }

    // Two-letter symbols are listed before their one-letter prefixes, so "<=" is never read as "<"
    // with a value starting "=". The first match wins.
    Operator op()
    {
        skipBlanks();
        static const QList<std::pair<QLatin1String, Operator>> operators{
            {QLatin1String("<="), Operator::LessOrEqual}, {QLatin1String(">="), Operator::GreaterOrEqual},
            {QLatin1String("<>"), Operator::NotEqual},    {QLatin1String("="), Operator::Equal},
            {QLatin1String("<"), Operator::Less},         {QLatin1String(">"), Operator::Greater},
        };
        for (const auto& [symbol, op] : operators) {
            if (QStringView(m_text).mid(m_position).startsWith(symbol)) {
                m_position += symbol.size();
                return op;
            }
        }
        // LIKE matches in any case but must be followed by a blank or a quote, so "LIKE'a*'" is
        // accepted and "LIKEx" is refused.
        const QLatin1String like("LIKE");
        const QChar afterLike = peek(like.size());
        if (QStringView(m_text).mid(m_position).startsWith(like, Qt::CaseInsensitive)
            && (afterLike.isSpace() || afterLike == u'\'')) {
            m_position += like.size();
            return Operator::Like;
        }
        refuse(m_text);
    }

    // Anything left after the value, such as a second condition, makes the whole criterion
    // invalid.
    QVariant value()
    {
        skipBlanks();
        const QVariant result = peek() == u'\'' ? quotedText() : number();
        skipBlanks();
        if (m_position != m_text.size())
            refuse(m_text);
        return result;
    }

private:
    static bool isOperatorLetter(QChar c) { return c == u'=' || c == u'<' || c == u'>'; }
    QChar peek(qsizetype ahead = 0) const
    {
        const qsizetype at = m_position + ahead;
        return at < m_text.size() ? m_text.at(at) : QChar();
    }
    void skipBlanks()
    {
        while (m_position < m_text.size() && m_text.at(m_position).isSpace())
            ++m_position;
    }

    QString quotedText()
    {
        const std::optional<QString> text = readQuoted(m_text, m_position);
        if (!text)
            refuse(m_text);
        return *text;
    }

    // A number runs to the next blank and is tried as an integer first. "42" gives the qlonglong
    // 42; "2.5" fails that and gives the double 2.5; "abc" is refused.
    QVariant number()
    {
        const qsizetype start = m_position;
        while (m_position < m_text.size() && !m_text.at(m_position).isSpace())
            ++m_position;
        const QString digits = m_text.mid(start, m_position - start);
        bool whole = false;
        const qlonglong integer = digits.toLongLong(&whole);
        if (whole)
            return integer;
        bool real = false;
        const double number = digits.toDouble(&real);
        if (!real)
            refuse(m_text);
        return number;
    }

    const QString& m_text;
    qsizetype m_position = 0;
};

// Maps the sign of a three-way comparison onto the operator. Like is handled apart in matcherFor
// and yields false here.
bool holds(Operator op, int comparison)
{
    switch (op) {
    case Operator::Equal:
        return comparison == 0;
    case Operator::NotEqual:
        return comparison != 0;
    case Operator::Less:
        return comparison < 0;
    case Operator::Greater:
        return comparison > 0;
    case Operator::LessOrEqual:
        return comparison <= 0;
    case Operator::GreaterOrEqual:
        return comparison >= 0;
    case Operator::Like:
        break;
    }
    return false;
}

// Splits on each * or %, escapes the literal pieces and joins them with .*, anchored to the whole
// field. "ab*c%" gives the pieces "ab", "c" and "", and so the pattern "ab.*c.*", matched without
// regard to case and across line breaks.
QRegularExpression likePattern(const QString& pattern)
{
    static const QRegularExpression wildcards(QStringLiteral("[*%]"));
    QStringList literals = pattern.split(wildcards);
    for (QString& literal : literals)
        literal = QRegularExpression::escape(literal);
    return QRegularExpression(QRegularExpression::anchoredPattern(literals.join(QLatin1String(".*"))),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

FindCriterion FindCriterion::parse(const QString& text)
{
    CriterionReader reader(text);
    FindCriterion criterion;
    criterion.m_column = reader.column();
    if (criterion.m_column.isEmpty())
        refuse(text);
    criterion.m_operator = reader.op();
    criterion.m_value = reader.value();
    return criterion;
}

std::function<bool(int row)> FindCriterion::matcherFor(const RowSet& rows) const
{
    const auto column = rows.columnIndex(m_column);
    if (!column)
        fail::itemNotFound(m_column);
    const int index = *column;

    if (m_operator == Operator::Like) {
        const QRegularExpression pattern = likePattern(m_value.toString());
        // The closure holds the rows by reference, so it must not be called after those rows are
        // gone.
        return [&rows, index, pattern](int row) {
            const QVariant field = rows.value(row, index);
            return !field.isNull() && pattern.match(field.toString()).hasMatch();
        };
    }

    const DataType type = rows.columns().at(index).type;
    QVariant wanted;
    // GUID values compare as canonical text, so either written form matches. Text that is no GUID
    // cannot equal any field, so it yields a test that fails every row rather than an error.
    if (type == DataType::Guid) {
        const auto guid = canonicalGuidText(m_value.toString());
        if (!guid)
            return [](int) { return false; };
        wanted = *guid;
    } else {
        // The value is converted once here, before any row is tested, so a value that does not
        // convert fails at once.
        wanted = coerceToType(m_value, type);
    }
    return [&rows, index, wanted, op = m_operator](int row) {
        const QVariant field = rows.value(row, index);
        // A Null field fails every operator, NotEqual included.
        return !field.isNull() && holds(op, compareValues(field, wanted));
    };
}

} // namespace talvo::db
