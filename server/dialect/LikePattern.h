#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace talvo::server {

// A LIKE pattern as the server reads it: % any run, _ any one character, [abc], [a-z]
// and [^...] classes; no escape character, and letters match without regard to case.
// A [ that no ] closes is a plain character.
class LikePattern {
public:
    explicit LikePattern(std::string_view utf8Pattern);

    bool matches(std::string_view utf8Text) const;

private:
    // % (a run of any length), or one character out of ranges.
    struct Element {
        bool anyRun = false;
        std::vector<std::pair<char32_t, char32_t>> ranges; // inclusive, case-folded
        bool negated = false;

        bool accepts(char32_t c) const;
    };

    static Element elementFor(char32_t c);
    // Reads the class that opens at pattern[open] into element; returns where reading
    // goes on. A [ that no ] closes leaves element as it is.
    static std::size_t readClass(const std::vector<char32_t>& pattern, std::size_t open, Element& element);

    std::vector<Element> m_elements;
};

} // namespace talvo::server
