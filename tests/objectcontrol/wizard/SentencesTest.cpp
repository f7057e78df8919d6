/*
 * Checks sentence, which adds one full stop unless the text already ends with a stop, question
 * mark or ellipsis, even when closing quotes or parentheses follow it. Empty text stays empty. A
 * closing parenthesis alone is not an ending, so "(refused)" and ")" get a stop. sentences joins
 * its ended parts with two spaces.
 */
#include "objectcontrol/wizard/Sentences.h"

#include <gtest/gtest.h>

namespace talvo::objectcontrol::test {
namespace {

// One full stop at the end of what is told, whatever its last detail ends with.
TEST(SentencesTest, ATextEndsWithOneFullStopWhateverItsDetailEndsWith)
{
    const struct {
        const char* told;
        const char* ended;
    } cases[] = {
        {"refused", "refused."},
        {"Copying private lists... (refused)", "Copying private lists... (refused)."},
        {"The alias 'asmith'", "The alias 'asmith'."},
        {"the ticket was not found.", "the ticket was not found."},
        {"(…is no file on the share of TALVO1.)", "(…is no file on the share of TALVO1.)"},
        {"it said \"in use.\"", "it said \"in use.\""},
        {"the server answered 'Stop!')", "the server answered 'Stop!')"},
        {"Is it there?", "Is it there?"},
        {"Copying greetings…", "Copying greetings…"},
        {"(.)x", "(.)x."},
        {")", ")."},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        EXPECT_EQ(sentence(QString::fromUtf8(c.told)), QString::fromUtf8(c.ended));
    }
    // The first part gets its stop; the second already ends with one after "a.wav", so it is
    // unchanged.
    EXPECT_EQ(sentences({QStringLiteral("it could not be removed (refused)"),
                         QStringLiteral("The recording is kept as a.wav.")}),
              QStringLiteral("it could not be removed (refused).  The recording is kept as a.wav."));
}

} // namespace
} // namespace talvo::objectcontrol::test
