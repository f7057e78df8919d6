/*
 * Tests the status line: a text given a lifetime in seconds starts the clearing timer at that many
 * thousand milliseconds, and the timer's handler empties the text and stops the timer. A new text
 * without a lifetime stops a pending clearing. A lifetime of 33 starts no timer and keeps the
 * text.
 */
#include "rostavia/mainwindow/StatusLine.h"

#include <gtest/gtest.h>

namespace talvo::rostavia::test {
namespace {

TEST(StatusLineTest, TextWithLifetimeIsClearedOnceItsTimeIsUp)
{
    StatusLine status;
    status.setStatus(QStringLiteral("share message"), 20);
    EXPECT_TRUE(status.tmrStatusBarClear().isActive());
    EXPECT_EQ(status.tmrStatusBarClear().interval(), 20000);

    // Calls the handler directly instead of waiting the 20 seconds.
    status.tmrStatusBarClear_Timer();
    EXPECT_EQ(status.text(), QString());
    EXPECT_FALSE(status.tmrStatusBarClear().isActive());
}

TEST(StatusLineTest, NewTextStopsAPendingClearing)
{
    StatusLine status;
    status.setStatus(QStringLiteral("share message"), 20);
    status.setStatus(QStringLiteral("25 Subscriber(s)"));
    // A text set without a lifetime leaves no timer running.
    EXPECT_FALSE(status.tmrStatusBarClear().isActive());
    EXPECT_EQ(status.text(), QStringLiteral("25 Subscriber(s)"));
}

TEST(StatusLineTest, LifetimeBeyondTheTimersRangeKeepsTheText)
{
    StatusLine status;
    status.setStatus(QStringLiteral("kept"), 33);
    EXPECT_FALSE(status.tmrStatusBarClear().isActive());
    EXPECT_EQ(status.text(), QStringLiteral("kept"));
}

} // namespace
} // namespace talvo::rostavia::test
