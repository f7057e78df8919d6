/*
 * Checks that NetworkTreeView sets its horizontal scroll range to fit the widest label that is
 * currently visible. The test uses a three-level QStandardItemModel in a view only 140 pixels
 * wide. Before each check the test processes pending events, so the view has laid itself out and
 * updated its scroll bar.
 */
#include "rostavia/mainwindow/NetworkTreeView.h"

#include <QApplication>
#include <QScrollBar>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace talvo::rostavia::test {
namespace {

// A narrow network tree whose long labels lie below collapsed nodes.
class NetworkTreeViewTest : public ::testing::Test {
protected:
    // The model is filled before setModel, and the view is shown so that its geometry and scroll
    // bar visibility are real.
    NetworkTreeViewTest()
    {
        auto* domain = new QStandardItem(QStringLiteral("East"));
        auto* server = new QStandardItem(QStringLiteral("TALVO1"));
        server->appendRow(new QStandardItem(primaryLocation));
        domain->appendRow(server);
        model.appendRow(domain);
        view.setModel(&model);
        view.resize(140, 300);
        view.show();
    }

    QModelIndex domainNode() const { return model.index(0, 0); }
    QModelIndex serverNode() const { return model.index(0, 0, domainNode()); }
    QModelIndex locationNode() const { return model.index(0, 0, serverNode()); }

    // The label is drawn whole, and the horizontal scroll bar reaches its end.
    ::testing::AssertionResult shownWhole(const QModelIndex& node)
    {
        // The place is given in viewport coordinates; adding the scroll value turns its right edge
        // into a content position. For example, a right edge of 399 at scroll value 100 ends at
        // 500.
        const QRect place = view.visualRect(node);
        const int needed = view.sizeHintForIndex(node).width();
        const QScrollBar* bar = view.horizontalScrollBar();
        const int end = place.right() + 1 + bar->value();
        // The cell must be at least as wide as the label's size hint, or the text is cut off.
        if (place.width() < needed)
            return ::testing::AssertionFailure() << "cut: " << place.width() << " of " << needed << " pixels";
        // The scrolled content is as wide as the scroll maximum plus the viewport width, so the
        // label must end within that width.
        if (end > bar->maximum() + view.viewport()->width())
            return ::testing::AssertionFailure()
                   << "ends at " << end << ", beyond the scroll range " << bar->maximum() << " + "
                   << view.viewport()->width();
        return ::testing::AssertionSuccess();
    }

    // This one label is far wider than the 140-pixel view, while East and TALVO1 fit inside it.
    static inline const QString primaryLocation =
        QStringLiteral("TALVO1 Primary (Headquarters of the Eastern Regional Agency, Building 4)");
    QStandardItemModel model;
    NetworkTreeView view;
};

TEST_F(NetworkTreeViewTest, TheViewScrollsSidewaysToTheLongestLabelShown)
{
    // At this point only East is visible, so there is nothing to scroll to.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << "short labels fit the pane";

    view.expandTopLevel();
    // The location node lies two levels down and counts toward the scroll range only once it is
    // shown.
    view.makeVisible(locationNode());
    QApplication::processEvents();
    EXPECT_TRUE(shownWhole(locationNode()));
    EXPECT_TRUE(view.horizontalScrollBar()->isVisible());

    // Collapsed again, the tree fits the pane.
    view.collapse(serverNode());
    QApplication::processEvents();
    // Collapsing the server hides the long label, and the range falls back to zero.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);

    // A label that grows while shown, as an agency's name does.
    model.itemFromIndex(serverNode())->setText(QStringLiteral("Agency of the Eastern Regional Transport Authority"));
    QApplication::processEvents();
    EXPECT_TRUE(shownWhole(serverNode()));
}

} // namespace
} // namespace talvo::rostavia::test
