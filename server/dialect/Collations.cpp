#include "server/dialect/Collations.h"

#include "server/dialect/FoldedText.h"
#include "server/dialect/TextConversions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace talvo::server {
namespace {

std::string_view withoutTrailingBlanks(std::string_view text)
{
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

unsigned char asciiLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Whether eight bytes hold one of 'a' to 'f', all at once. Per byte b with its top bit
// put aside, 0xE6 - b keeps the top bit for b below 'g' and b + 0x1F gains it for b
// above '`'; no byte of 0x80 and above counts.
bool holdsLowerCaseHexLetter(std::uint64_t bytes)
{
    constexpr std::uint64_t eachByte = 0x0101010101010101;
    const std::uint64_t lowBits = bytes & (eachByte * 0x7F);
    const std::uint64_t belowG = eachByte * 0xE6 - lowBits;
    const std::uint64_t aboveBacktick = lowBits + eachByte * 0x1F;
    return (belowG & aboveBacktick & ~bytes & (eachByte * 0x80)) != 0;
}

std::uint64_t eightBytesAt(std::string_view text, std::size_t offset)
{
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, text.data() + offset, sizeof bytes);
    return bytes;
}

// Only a GUID in another form than the canonical one reads differently once
// canonicalised: bare, or braced with a lower-case digit.
bool mayReadDifferentlyCanonicalised(std::string_view text)
{
    if (text.size() == bareGuidLength)
        return true;
    if (text.size() != bracedGuidLength || text.front() != '{')
        return false;
    // The last word overlaps the one before it.
    constexpr std::size_t wordOffsets[] = {0, 8, 16, 24, bracedGuidLength - 8};
    for (const std::size_t offset : wordOffsets)
        if (holdsLowerCaseHexLetter(eightBytesAt(text, offset)))
            return true;
    return false;
}

} // namespace

int compareWithoutCase(std::string_view left, std::string_view right)
{
    left = withoutTrailingBlanks(left);
    right = withoutTrailingBlanks(right);
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto leftByte = static_cast<unsigned char>(left[i]);
        const auto rightByte = static_cast<unsigned char>(right[i]);
        // All before is ASCII, so both texts are at the start of a character here.
        if ((leftByte | rightByte) >= 0x80)
            return compareFoldedWithoutCase(left.substr(i), right.substr(i));
        const unsigned char leftLetter = asciiLower(leftByte);
        const unsigned char rightLetter = asciiLower(rightByte);
        if (leftLetter != rightLetter)
            return leftLetter < rightLetter ? -1 : 1;
    }
    return int(left.size() > common) - int(right.size() > common);
}

int compareFoldedWithoutCase(std::string_view left, std::string_view right)
{
    FoldedText leftText(withoutTrailingBlanks(left));
    FoldedText rightText(withoutTrailingBlanks(right));
    while (!leftText.atEnd() && !rightText.atEnd()) {
        const char32_t leftLetter = leftText.next();
        const char32_t rightLetter = rightText.next();
        if (leftLetter != rightLetter)
            return leftLetter < rightLetter ? -1 : 1;
    }
    return int(rightText.atEnd()) - int(leftText.atEnd());
}

int compareGuids(std::string_view left, std::string_view right)
{
    // Text that canonicalising leaves as it is compares by its own bytes either way.
    if (mayReadDifferentlyCanonicalised(left) || mayReadDifferentlyCanonicalised(right))
        return compareCanonicalisedGuids(left, right);
    return left.compare(right);
}

int compareCanonicalisedGuids(std::string_view left, std::string_view right)
{
    const auto leftGuid = canonicalGuidBytes(left);
    const auto rightGuid = canonicalGuidBytes(right);
    const std::string_view leftKey = leftGuid ? std::string_view(leftGuid->data(), leftGuid->size()) : left;
    const std::string_view rightKey = rightGuid ? std::string_view(rightGuid->data(), rightGuid->size()) : right;
    return leftKey.compare(rightKey);
}

} // namespace talvo::server
