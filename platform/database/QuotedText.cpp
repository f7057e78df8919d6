/*
 * Reads one quoted field out of a larger text, stepping past doubled quotes.
 */
#include "platform/database/QuotedText.h"

namespace talvo::db {

std::optional<QString> readQuoted(const QString& text, qsizetype& position)
{
    const QChar quote = text.at(position);
    QString value;
    for (qsizetype i = position + 1; i < text.size(); ++i) {
        if (text.at(i) != quote) {
            value += text.at(i);
        } else if (i + 1 < text.size() && text.at(i + 1) == quote) {
            value += quote;
            ++i;
        } else {
            position = i + 1;
            return value;
        }
    }
    return std::nullopt;
}

} // namespace talvo::db
