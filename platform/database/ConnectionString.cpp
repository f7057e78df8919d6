/*
 * ConnectionString::parse walks the text once, pair by pair. It skips blanks and stray ";", reads
 * the key up to "=", then hands the value to readValue. readValue either reads a quoted value with
 * readQuoted or takes the text up to the next ";". Keys are lower-cased both when stored and when
 * looked up, and a repeated key overwrites the earlier one in the hash. Every error goes through
 * refuse.
 */
#include "platform/database/ConnectionString.h"

#include "platform/Failure.h"
#include "platform/database/DataTypes.h"
#include "platform/database/QuotedText.h"

namespace talvo::db {
namespace {

// The text itself stays out of the message: it may hold a password.
[[noreturn]] void refuse(const QString& reason)
{
    throw Failure(ErrorNumber::Fail, QStringLiteral("Invalid connection string: %1.").arg(reason));
}

void skipBlanks(const QString& text, qsizetype& position)
{
    while (position < text.size() && text.at(position).isSpace())
        ++position;
}

// Reads the value that starts at position (after "="), up to the ";" that ends it;
// leaves position after that ";".
QString readValue(const QString& text, qsizetype& position)
{
    skipBlanks(text, position);
    // Only a quote at the very start of the value, after blanks, makes it quoted; a quote later on
    // is kept as plain text.
    if (position < text.size() && (text.at(position) == u'"' || text.at(position) == u'\'')) {
        const std::optional<QString> value = readQuoted(text, position);
        if (!value)
            refuse(QStringLiteral("unclosed quote"));
        skipBlanks(text, position);
        // After the closing quote only blanks may come before the ";" or the end of the text.
        if (position < text.size() && text.at(position) != u';')
            refuse(QStringLiteral("text after a quoted value"));
        // At the end of the text this moves position one past size(); the loop in parse treats any
        // position at or beyond size() as the end.
        ++position;
        return *value;
    }
    const qsizetype end = text.indexOf(u';', position);
    const qsizetype stop = end < 0 ? text.size() : end;
    // An unquoted value may hold "=": in "k = a=b ;" the value is "a=b".
    const QString value = text.mid(position, stop - position).trimmed();
    position = stop + 1;
    return value;
}

} // namespace

ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString result;
    qsizetype position = 0;
    for (;;) {
        while (position < text.size() && (text.at(position).isSpace() || text.at(position) == u';'))
            ++position;
        if (position >= text.size())
            return result;
        const qsizetype equals = text.indexOf(u'=', position);
        const qsizetype semicolon = text.indexOf(u';', position);
        // A ";" before the next "=" means the current pair has none, as in "a;b=c".
        if (equals < 0 || (semicolon >= 0 && semicolon < equals))
            refuse(QStringLiteral("a pair without \"=\""));
        const QString key = text.mid(position, equals - position).trimmed().toLower();
        if (key.isEmpty())
            refuse(QStringLiteral("a value without a key"));
        position = equals + 1;
        result.m_values.insert(key, readValue(text, position));
    }
}

QString ConnectionString::value(const QString& key) const
{
    return m_values.value(key.toLower());
}

QString quotedConnectionValue(const QString& value)
{
    QString quoted = value;
    // Doubling each quote keeps the value whole: ab"c becomes "ab""c".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace talvo::db
