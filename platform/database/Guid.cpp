/*
 * Brings GUID text to one braced, upper-case form, so values written braced or bare, in any case,
 * compare equal as text. New GUIDs are made in the same form.
 */
#include "platform/database/Guid.h"

#include <QUuid>

namespace talvo::db {
namespace {

constexpr qsizetype bareLength = 36;

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// 8-4-4-4-12 hex digits.
bool isBareGuid(QStringView text)
{
    if (text.size() != bareLength)
        return false;
    for (qsizetype i = 0; i < bareLength; ++i) {
        const bool dashPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (dashPlace ? text[i] != u'-' : !isHexDigit(text[i]))
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> canonicalGuidText(const QString& text)
{
    QStringView bare(text);
    // Only a 38-letter text with both braces is unwrapped. A text with a single brace keeps its 37
    // letters and is refused by the bare check.
    if (bare.size() == bareLength + 2 && bare.front() == u'{' && bare.back() == u'}')
        bare = bare.mid(1, bareLength);
    if (!isBareGuid(bare))
        return std::nullopt;
    return QLatin1Char('{') + bare.toString().toUpper() + QLatin1Char('}');
}

QString newGuidText()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

} // namespace talvo::db
