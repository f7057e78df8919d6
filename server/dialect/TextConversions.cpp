/*
 * Validates and normalises GUID text and reads strict whole numbers, working on string views
 * without allocating. canonicalGuidBytes checks each of the 36 bare characters and copies it
 * upper-cased between fixed braces; strictInteger trims spaces, drops one plus sign and leaves the
 * rest to from_chars.
 */
#include "server/dialect/TextConversions.h"

#include <charconv>

namespace talvo::server {
namespace {

// The dash positions of 8-4-4-4-12: 8, then 8+1+4=13, 13+1+4=18 and 18+1+4=23.
bool isDashPlace(std::size_t index)
{
    return index == 8 || index == 13 || index == 18 || index == 23;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view withoutSurroundingBlanks(std::string_view text)
{
    // Only the space character is trimmed, so a tab or newline around a number keeps it from
    // parsing.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::optional<GuidBytes> canonicalGuidBytes(std::string_view text)
{
    // Only a 38-character text with both braces is unwrapped; any other braced text then fails the
    // length check.
    if (text.size() == bracedGuidLength && text.front() == '{' && text.back() == '}')
        text = text.substr(1, bareGuidLength);
    if (text.size() != bareGuidLength)
        return std::nullopt;

    GuidBytes canonical;
    canonical.front() = '{';
    canonical.back() = '}';
    for (std::size_t i = 0; i < bareGuidLength; ++i) {
        const char c = text[i];
        if (isDashPlace(i) ? c != '-' : !isHexDigit(c))
            return std::nullopt;
        canonical[i + 1] = upper(c);
    }
    return canonical;
}

std::optional<std::int64_t> strictInteger(std::string_view text)
{
    text = withoutSurroundingBlanks(text);
    if (text.empty())
        return 0;
    // from_chars takes a leading minus but no plus.
    if (text.front() == '+' && text.size() > 1 && text[1] != '-')
        text.remove_prefix(1);

    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters, no digits or a value beyond int64 give nullopt, so "12a" and "+-5" are
    // no numbers.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace talvo::server
