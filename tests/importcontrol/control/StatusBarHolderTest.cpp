/*
 * Checks that the shared StatusBarHolder writes texts to the status bar it was given last. It must
 * ignore panels that bar does not have, and must not fall back to an earlier bar once the last one
 * is destroyed.
 */
#include "importcontrol/control/StatusBarHolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace talvo::importcontrol::test {
namespace {

TEST(StatusBarHolderTest, TextsGoToTheStatusBarOfTheControlMadeLast)
{
    // The holder is one process-wide object, so the reference set here outlives this test's bars.
    StatusBarHolder& holder = StatusBarHolder::shared();
    PanelStatusBar first(2);
    holder.setStatusBarRef(&first);
    holder.setStatusBarText(QStringLiteral("Creating Subscriber..."), 2);
    EXPECT_EQ(first.panelText(2), QStringLiteral("Creating Subscriber..."));
    EXPECT_TRUE(first.panelText(1).isEmpty());

    auto second = std::make_unique<PanelStatusBar>(2);
    holder.setStatusBarRef(second.get());
    holder.setStatusBarText(QStringLiteral("Syncing with directory..."), 2);
    // Panel 3 is beyond a two-panel bar and changes neither bar.
    holder.setStatusBarText(QStringLiteral("no such panel"), 3);
    EXPECT_EQ(second->panelText(2), QStringLiteral("Syncing with directory..."));
    EXPECT_EQ(first.panelText(2), QStringLiteral("Creating Subscriber..."));

    // The window of the second control closes before another control is made.
    second.reset();
    // With the last bar gone, the text reaches no bar, and the first bar keeps its old text.
    holder.setStatusBarText(QStringLiteral("after the close"), 2);
    EXPECT_EQ(first.panelText(2), QStringLiteral("Creating Subscriber..."));
}

} // namespace
} // namespace talvo::importcontrol::test
