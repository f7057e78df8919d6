/*
 * Tests the splash window. Showing it sets the status text and pumps events once so the window is
 * painted, and it takes a fixed frameless tool-window shape with no parent. A countdown in seconds
 * runs on a one-second timer and hides the window on the tick that reaches zero. The progress bar
 * appears only after a maximum is set and ignores values above it. The shared splash() instance
 * lives until unloadSplash() destroys it. The fixture owns its own window and finds the timer, bar
 * and label by object name, so the tests rely on those names.
 */
#include "common/splash/frmSplash.h"

#include "platform/Failure.h"
#include "platform/EventPump.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace talvo {
namespace {

class SplashTest : public ::testing::Test {
protected:
    // Children are looked up by object name on each call. A renamed child makes these return null,
    // and status() dereferences its result directly.
    QTimer* timer() const { return window.findChild<QTimer*>(QStringLiteral("timerDelay")); }
    QProgressBar* bar() const { return window.findChild<QProgressBar*>(QStringLiteral("progressBar")); }
    QString status() const { return window.findChild<QLabel*>(QStringLiteral("lblStatus"))->text(); }

    // Runs the ticks one after the other; returns after how many the window was hidden,
    // or -1 when it was still shown after all of them.
    int ticksUntilHidden(int ticks)
    {
        // Calls the timer's slot directly instead of waiting, so a tick costs no real second.
        // Ticks are counted from 1, so a window hidden by the first call yields 1.
        for (int tick = 1; tick <= ticks; ++tick) {
            window.timerDelay_Timer();
            if (!window.isVisible())
                return tick;
        }
        return -1;
    }

    frmSplash window;
};

TEST_F(SplashTest, ShowsTheTextAndIsPaintedBeforeTheCallerGoesOn)
{
    int pumps = 0;
    // The hook counts event pumps during splashOn; exactly one is expected, which shows the window
    // is painted before splashOn returns. The hook is cleared right after so later tests run
    // without it.
    platform::EventPump::setHook([&] { ++pumps; });
    window.splashOn(QStringLiteral("Moving subscribers..."));
    platform::EventPump::setHook({});

    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(status(), QStringLiteral("Moving subscribers..."));
    EXPECT_EQ(window.size(), QSize(492, 82));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.parentWidget(), nullptr);
}

TEST_F(SplashTest, CountsDownInSecondsAndHidesItselfOnTheTickThatReachesZero)
{
    const struct {
        qint16 seconds;
        int hiddenAfterTicks;
    } cases[] = {{2, 2}, {1, 1}, {0, 1}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        window.splashOn(QStringLiteral("Done"), c.seconds);
        EXPECT_EQ(window.nSecondsLeft(), c.seconds);
        EXPECT_TRUE(timer()->isActive());
        EXPECT_EQ(timer()->interval(), 1000);

        EXPECT_EQ(ticksUntilHidden(5), c.hiddenAfterTicks);
        // The timer stops on the same tick that hides the window, and keeps running only when
        // nothing hid it.
        EXPECT_EQ(timer()->isActive(), c.hiddenAfterTicks < 0);
        // Turned off between cases so each case starts from a hidden window.
        window.splashOff();
    }
}

TEST_F(SplashTest, ShowingWithoutSecondsStopsACountdown)
{
    window.splashOn(QStringLiteral("First"), 2);
    // A second call without seconds cancels the pending countdown: the timer stops and the seconds
    // go back to -1.
    window.splashOn(QStringLiteral("Second"));

    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(window.nSecondsLeft(), -1);
    EXPECT_EQ(ticksUntilHidden(3), -1);
    EXPECT_EQ(status(), QStringLiteral("Second"));
}

TEST_F(SplashTest, ProgressBarShowsOnlyWithAMaximumAndNeverPassesIt)
{
    window.splashOn(QStringLiteral("Working"));
    window.setMaxProgress(0);
    EXPECT_FALSE(bar()->isVisible());

    window.setMaxProgress(10);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->maximum(), 10);
    EXPECT_EQ(bar()->value(), 0);

    window.setCurrentProgress(5);
    // 11 is above the maximum of 10, so the value stays at 5; 10 itself is accepted, and a
    // negative value raises instead of being ignored.
    window.setCurrentProgress(11);
    EXPECT_EQ(bar()->value(), 5);
    window.setCurrentProgress(10);
    EXPECT_EQ(bar()->value(), 10);
    EXPECT_THROW(window.setCurrentProgress(-1), Failure);

    // A bar of an earlier use stays hidden until a maximum is set again.
    window.splashOn(QStringLiteral("Next"));
    EXPECT_FALSE(bar()->isVisible());
}

TEST(SplashInstanceTest, OneWindowPerDeliverableUntilItIsUnloaded)
{
    // QPointer becomes null when its window is deleted, which lets the test see that unloadSplash
    // destroyed the first instance; the next splash() call builds a new one.
    const QPointer<frmSplash> first = &splash();
    EXPECT_EQ(&splash(), first);

    unloadSplash();
    EXPECT_TRUE(first.isNull());
    splash().splashOn(QStringLiteral("Loaded again"));
    EXPECT_TRUE(splash().isVisible());
    unloadSplash();
}

} // namespace
} // namespace talvo
