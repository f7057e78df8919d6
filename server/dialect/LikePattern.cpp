/*
 * Compiles a pattern once into case-folded elements, then matches a text folded the same way with
 * a single backtracking point at the most recent %.
 */
#include "server/dialect/LikePattern.h"

#include "server/dialect/FoldedText.h"

#include <QVarLengthArray>

#include <algorithm>

namespace talvo::server {

bool LikePattern::Element::accepts(char32_t c) const
{
    const bool inRanges = std::any_of(ranges.begin(), ranges.end(),
                                      [c](const auto& range) { return c >= range.first && c <= range.second; });
    return inRanges != negated;
}

LikePattern::Element LikePattern::elementFor(char32_t c)
{
    if (c == U'%')
        return Element{true, {}, false};
    // Empty ranges negated: accepts returns true for every character.
    if (c == U'_')
        return Element{false, {}, true}; // outside no range: any character
    return Element{false, {{c, c}}, false};
}

std::size_t LikePattern::readClass(const std::vector<char32_t>& pattern, std::size_t open, Element& element)
{
    const auto close = std::find(pattern.begin() + static_cast<std::ptrdiff_t>(open) + 1, pattern.end(), U']');
    if (close == pattern.end())
        return open + 1;

    const auto end = static_cast<std::size_t>(close - pattern.begin());
    std::size_t at = open + 1;
    element = Element{};
    if (at < end && pattern[at] == U'^') {
        element.negated = true;
        ++at;
    }
    while (at < end) {
        // A dash needs a character on each side inside the class: in "[a-]" both a and - are
        // single characters.
        const bool isRange = at + 2 < end && pattern[at + 1] == U'-';
        element.ranges.emplace_back(pattern[at], isRange ? pattern[at + 2] : pattern[at]);
        at += isRange ? 3 : 1;
    }
    return end + 1;
}

LikePattern::LikePattern(std::string_view utf8Pattern)
{
    std::vector<char32_t> pattern;
    // Folding the pattern too makes ranges compare folded code points, so [A-Z] acts as [a-z].
    for (FoldedText folded(utf8Pattern); !folded.atEnd();)
        pattern.push_back(folded.next());

    for (std::size_t at = 0; at < pattern.size();) {
        Element element = elementFor(pattern[at]);
        // For a closed class readClass replaces the literal element elementFor gave for [.
        at = pattern[at] == U'[' ? readClass(pattern, at, element) : at + 1;
        m_elements.push_back(std::move(element));
    }
}

bool LikePattern::matches(std::string_view utf8Text) const
{
    QVarLengthArray<char32_t, 256> text;
    for (FoldedText folded(utf8Text); !folded.atEnd();)
        text.append(folded.next());

    // Every element but % takes exactly one character, so going back to the last %
    // and letting it take one more character finds every match.
    constexpr std::size_t none = std::size_t(-1);
    const std::size_t textLength = std::size_t(text.size());
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t lastRun = none;
    std::size_t textAtLastRun = 0;
    while (t < textLength) {
        // Trace "a%c" on "abc": a matches, % is recorded at t = 1, c fails against b, backtracking
        // resumes with t = 2, c matches.
        if (p < m_elements.size() && m_elements[p].anyRun) {
            lastRun = p++;
            textAtLastRun = t;
        } else if (p < m_elements.size() && m_elements[p].accepts(text[static_cast<qsizetype>(t)])) {
            ++p;
            ++t;
        } else if (lastRun != none) {
            p = lastRun + 1;
            t = ++textAtLastRun;
        } else {
            // No % to extend, so the mismatch is final.
            return false;
        }
    }
    // Trailing % elements match the empty rest.
    while (p < m_elements.size() && m_elements[p].anyRun)
        ++p;
    return p == m_elements.size();
}

} // namespace talvo::server
