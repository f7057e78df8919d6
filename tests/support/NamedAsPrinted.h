#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace talvo::test {

// Names the tests of a parameterised suite after their cases as printed: the words run
// together, each begun with a capital ("caller-input key" gives "CallerInputKey"), as a
// test's name holds only letters, digits and underscores.
struct NamedAsPrinted {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        std::string name;
        bool wordStart = true;
        for (const char sign : ::testing::PrintToString(info.param)) {
            const auto character = static_cast<unsigned char>(sign);
            const bool inWord = std::isalnum(character) != 0;
            if (inWord)
                name += wordStart ? static_cast<char>(std::toupper(character)) : sign;
            wordStart = !inWord;
        }
        return name;
    }
};

} // namespace talvo::test
