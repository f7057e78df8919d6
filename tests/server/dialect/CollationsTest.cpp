// The collations' quick answers on ASCII text and canonical GUID text order every pair
// of texts as their full forms do, and the full forms keep the server's meaning.
#include "server/dialect/Collations.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace talvo::server {
namespace {

using namespace std::string_view_literals;

int sign(int comparison)
{
    return int(comparison > 0) - int(comparison < 0);
}

using Comparison = int (*)(std::string_view, std::string_view);

// Every ordered pair of the texts, the quick form against the full one.
void expectSameOrder(Comparison quick, Comparison full, const std::vector<std::string_view>& texts)
{
    for (const std::string_view left : texts)
        for (const std::string_view right : texts)
            EXPECT_EQ(sign(quick(left, right)), sign(full(left, right)))
                << ::testing::PrintToString(left) << " against " << ::testing::PrintToString(right);
}

const std::vector<std::string_view> texts = {
    ""sv, " "sv, "   "sv, "a"sv, "A"sv, "ab"sv, "abc"sv, "ABC  "sv, "abd"sv, "Ab c"sv, "ab\0c"sv, "~"sv, "\x7F"sv,
    "@"sv, "["sv, "`"sv, "{"sv, "KOBAR_relay"sv, "kobar[x]"sv, "Zebra"sv, "zebra "sv,
    // Non-ASCII: accented capitals, a sign that folds to ASCII, other scripts, four bytes.
    "ÄRGER"sv, "ärger"sv, "ärger  "sv, "Ärgerlich"sv, "arger"sv, "é"sv, "e"sv, "É"sv, "\u212A"sv, "k"sv, "K"sv,
    "straße"sv, "STRASSE"sv, "Ωmega"sv, "ωMEGA"sv, "東京"sv, "😀"sv, "a😀"sv, "abc\u00A0"sv,
    // Invalid UTF-8: a stray continuation byte, a lead byte cut short or followed by ASCII,
    // a byte that leads nothing.
    "\x80"sv, "a\xC3"sv, "a\xC3\x41"sv, "\xC3\xA4\xA4"sv, "\xF8z"sv, "\xFF"sv,
};

TEST(Collations, WithoutCaseOrdersAsTheFullFormDoes)
{
    expectSameOrder(compareWithoutCase, compareFoldedWithoutCase, texts);
}

const std::vector<std::string_view> guidTexts = {
    "{8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E6F}"sv, // canonical
    "{8f3a1c2d-0b4e-4c5d-9e6f-1a2b3c4d5e6f}"sv, // braced, lower case
    "8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E6F"sv,   // bare
    "8f3a1c2d-0B4E-4c5d-9E6F-1a2b3c4d5e6f"sv,   // bare, mixed case
    "{8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E6f}"sv, // one lower-case digit in the last eight bytes
    "{a0000000-0000-0000-0000-000000000000}"sv, // and in the first
    "{00000000-1111-2222-3333-44444444AAAA}"sv,
    "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"sv,
    "{8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E70}"sv,
    // Not GUIDs: empty, too short or long, a foreign digit, misplaced dashes, no
    // braces, blanks, non-ASCII.
    ""sv, "{}"sv, "not a guid"sv, "{8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E6F"sv,
    "{8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E6F}}"sv, "{8f3a1c2d-0b4e-4c5d-9e6f-1a2b3c4d5e6g}"sv,
    "{ZZZZZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZZZZZZZZZ}"sv, "{8F3A1C2D0-B4E-4C5D-9E6F-1A2B3C4D5E6F}"sv,
    "(8f3a1c2d-0b4e-4c5d-9e6f-1a2b3c4d5e6f)"sv, " 8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E6F "sv,
    "8f3a1c2d-0b4e-4c5d-9e6f-1a2b3c4d5e6g"sv, "{8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E\xC3\xA4}"sv,
    "{8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E\xE1}"sv,
};

TEST(Collations, GuidsOrderAsTheFullFormDoes)
{
    expectSameOrder(compareGuids, compareCanonicalisedGuids, guidTexts);
}

struct Expected {
    std::string_view left;
    std::string_view right;
    int sign;
};

TEST(Collations, KeepTheServersMeaning)
{
    const Expected withoutCase[] = {
        {"ABC  "sv, "abc"sv, 0},        {"ÄRGER"sv, "ärger "sv, 0}, {"\u212A"sv, "k"sv, 0},
        {"ab"sv, "abc"sv, -1},          {"abd"sv, "ABC"sv, 1},      {"Zebra"sv, "apple"sv, 1},
        {" abc"sv, "abc"sv, -1},        {""sv, "   "sv, 0},         {"ärger"sv, "zebra"sv, 1},
    };
    for (const Expected& c : withoutCase)
        EXPECT_EQ(sign(compareWithoutCase(c.left, c.right)), c.sign)
            << ::testing::PrintToString(c.left) << " against " << ::testing::PrintToString(c.right);

    const Expected guids[] = {
        {"{8f3a1c2d-0b4e-4c5d-9e6f-1a2b3c4d5e6f}"sv, "8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E6F"sv, 0},
        {"{8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E6F}"sv, "{8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E70}"sv, -1},
        {"{a0000000-0000-0000-0000-000000000000}"sv, "{8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E6F}"sv, 1},
        {""sv, "{00000000-0000-0000-0000-000000000000}"sv, -1},
        {"{8f3a1c2d-0b4e-4c5d-9e6f-1a2b3c4d5e6g}"sv, "{8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E6G}"sv, 1},
    };
    for (const Expected& c : guids)
        EXPECT_EQ(sign(compareGuids(c.left, c.right)), c.sign)
            << ::testing::PrintToString(c.left) << " against " << ::testing::PrintToString(c.right);
}

} // namespace
} // namespace talvo::server
