/*
 * Tests UserListing, which lists the users of a clicked directory container into the grid in steps
 * and reports the running count through a status callback. The fixture adds containers of 120 and
 * 500 users to the test directory, fills the ContainerTree from the domain root and opens Sales.
 * Panel 1 texts go to containerShown and texts for all other panels go to counts. atCount lets a
 * test act partway through a listing, at each count: it can click other nodes, stop the fetch,
 * change domain or stop the directory. The tests then check where the listing ended, what stayed
 * in the grid, the node images, and what was logged or shown.
 */
#include "importcontrol/control/UserListing.h"

#include "importcontrol/control/ContainerTree.h"
#include "importcontrol/control/DirectoryAccess.h"
#include "importcontrol/control/UserGridModel.h"
#include "tests/importcontrol/ImportControlFixture.h"

#include <QSignalSpy>

#include <functional>

namespace talvo::importcontrol::test {
namespace {

class UserListingTest : public ImportControlFixture {
protected:
    explicit UserListingTest(talvo::test::SignIn signIn = talvo::test::SignIn::Simple)
        : ImportControlFixture(
              [](const talvo::test::TestFolder& testFolder) {
                  // Adds the Many and Large containers, with 120 and 500 users, to the test
                  // directory.
                  return QStringList{containerWithUsers(testFolder, QStringLiteral("Many"), 120),
                                     containerWithUsers(testFolder, QStringLiteral("Large"), 500)};
              },
              signIn)
    {
        tree.initADTreeview(QStringLiteral("talvo.test"), root);
        // Sales must be expanded so that node() can find the containers below it.
        tree.expandTreeviewNode(nodeBelowRoot(QStringLiteral("OU=Sales,") + root));
    }

    // The node of the container right below the root, or below Sales.
    QModelIndex node(const QString& distinguishedName) const
    {
        // Searches the root's children first, then those of Sales. A container anywhere deeper
        // yields an invalid index.
        for (const QModelIndex& parent : {tree.index(0, 0), nodeBelowRoot(QStringLiteral("OU=Sales,") + root)}) {
            for (int row = 0; row < tree.rowCount(parent); ++row) {
                const QModelIndex child = tree.index(row, 0, parent);
                if (tree.tag(child).compare(gc(distinguishedName), Qt::CaseInsensitive) == 0)
                    return child;
            }
        }
        return {};
    }

    QModelIndex nodeBelowRoot(const QString& distinguishedName) const
    {
        const QModelIndex rootNode = tree.index(0, 0);
        for (int row = 0; row < tree.rowCount(rootNode); ++row)
            if (tree.tag(tree.index(row, 0, rootNode)).compare(gc(distinguishedName), Qt::CaseInsensitive) == 0)
                return tree.index(row, 0, rootNode);
        return {};
    }

    QString unit(const QString& name) const { return QStringLiteral("OU=%1,").arg(name) + root; }

    // Clicks the node and lets the listings run to their end.
    void listUsersOf(const QModelIndex& clicked)
    {
        QSignalSpy ended(&listing, &UserListing::listingEnded);
        listing.treeviewAD_NodeClick(clicked);
        // Waits up to 20 seconds for the end signal, after which no fetch may still be running.
        ASSERT_TRUE(ended.wait(20000));
        EXPECT_FALSE(listing.fetchInProgress());
    }

    QStringList displayNames() const
    {
        QStringList names;
        for (int row = 0; row < grid.rowCount(); ++row)
            names.append(grid.cell(row, grid.columnIndex(QStringLiteral("displayName"))));
        return names;
    }

    int logCount(const QString& text) const { return int(newLogText().count(text)); }

    DirectoryAccess access;
    ContainerTree tree{access};
    UserGridModel grid;
    QStringList counts;
    QString containerShown;
    // What the administrator does when the count shows in panel 2.
    std::function<void(const QString& count)> atCount;
    // The listing is declared after access, tree and grid, so those are built before it takes
    // them. Panel 1 carries the container being listed, and every other panel's text is treated as
    // a count and passed on to atCount.
    UserListing listing{access, tree, grid, [this](const QString& text, int panel) {
                            if (panel == 1) {
                                containerShown = text;
                                return;
                            }
                            counts.append(text);
                            if (atCount)
                                atCount(text);
                        }};
};

// The listing signs in to the global catalog as the settings say.
using UserListingSignInTest = talvo::test::EachSignIn<UserListingTest>;
INSTANTIATE_TEST_SUITE_P(EachSignIn, UserListingSignInTest, talvo::test::bothSignIns, talvo::test::signInName);

TEST_P(UserListingSignInTest, ListsTheContainersUsersShowingTheCountEvery50Rows)
{
    struct Case {
        QString container;
        QStringList counts;
    };
    // A count appears every 50 rows and once more at the end. For example, 120 users give 50, 100
    // and 120, while an empty container gives only the final 0.
    const Case cases[] = {
        {unit(QStringLiteral("Many")), {"50 objects", "100 objects", "120 objects"}},
        {QStringLiteral("CN=Shared,OU=Sales,") + root, {"0 objects"}},
        {oNeil, {"2 objects"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container.toStdString());
        counts.clear();
        const QModelIndex container = node(c.container);
        ASSERT_TRUE(container.isValid());
        listUsersOf(container);
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(containerShown, tree.tag(container));
        EXPECT_EQ(tree.image(container), NodeImage::FolderOpen);
    }
    // Only the last container's users remain in the grid.
    EXPECT_EQ(displayNames(), (QStringList{"Dana Fox", "Gil King"}));
    const QString log = newLogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Number of Objects added: 50")));
    EXPECT_TRUE(log.contains(QStringLiteral("Number of Objects added: 100")));
    EXPECT_TRUE(log.contains(QStringLiteral("Total number of objects added to grid: 120")));
    // Listings that run to their end log no termination.
    EXPECT_FALSE(log.contains(QStringLiteral("Terminating control/fetch")));
    // The earlier containers are shown closed again.
    EXPECT_EQ(tree.image(node(unit(QStringLiteral("Many")))), NodeImage::FolderClosed);
}

TEST_F(UserListingTest, ClicksDuringAListingStopItAtItsCheckAndTheLastOneIsListed)
{
    const QModelIndex large = node(unit(QStringLiteral("Large")));
    const QModelIndex many = node(unit(QStringLiteral("Many")));
    const QModelIndex usersNode = node(users);
    // At Large's count of 50, two more nodes are clicked. Neither starts at once, and after Large
    // stops only the last one clicked, the users container, is listed.
    atCount = [&](const QString& count) {
        if (count != QLatin1String("50 objects") || containerShown != tree.tag(large))
            return;
        listing.treeviewAD_NodeClick(many);
        listing.treeviewAD_NodeClick(usersNode);
        EXPECT_TRUE(listing.fetchInProgress()) << "a click only marks the restart";
    };
    listUsersOf(large);

    EXPECT_EQ(counts, (QStringList{"50 objects", "50 objects", "5 objects"}));
    EXPECT_EQ(grid.rowCount(), 5);
    // One listing was cut short, so exactly one termination is logged.
    EXPECT_EQ(logCount(QStringLiteral("Terminating control/fetch")), 1);
    EXPECT_EQ(tree.image(large), NodeImage::FolderClosed);
    EXPECT_EQ(tree.image(many), NodeImage::FolderClosed);
    EXPECT_EQ(tree.image(usersNode), NodeImage::FolderOpen);
}

TEST_F(UserListingTest, ClickingTheListedContainerAgainListsItFromTheStart)
{
    const QModelIndex many = node(unit(QStringLiteral("Many")));
    atCount = [&](const QString& count) {
        // Reacts only while one count has been seen, so Many is clicked again at its first count
        // and the listing restarts.
        if (count == QLatin1String("50 objects") && counts.size() == 1)
            listing.treeviewAD_NodeClick(many);
    };
    listUsersOf(many);

    EXPECT_EQ(counts, (QStringList{"50 objects", "50 objects", "50 objects", "100 objects", "120 objects"}));
    // The restart leaves exactly Many's 120 users, with no row listed twice.
    EXPECT_EQ(grid.rowCount(), 120);
    EXPECT_EQ(tree.image(many), NodeImage::FolderOpen);
}

TEST_F(UserListingTest, HidingTheControlStopsTheListingAtItsNextCheck)
{
    const QModelIndex large = node(unit(QStringLiteral("Large")));
    atCount = [&](const QString& count) {
        if (count == QLatin1String("100 objects"))
            controlState().fStopFetch = true;
    };
    listUsersOf(large);

    // The stop takes effect at the next check and leaves the first 100 rows. The node stays open
    // because nothing else was clicked.
    EXPECT_EQ(grid.rowCount(), 100);
    EXPECT_EQ(counts.constLast(), QStringLiteral("100 objects"));
    EXPECT_EQ(logCount(QStringLiteral("Terminating control/fetch")), 1);
    EXPECT_EQ(tree.image(large), NodeImage::FolderOpen);
}

TEST_F(UserListingTest, ChoosingAnotherDomainDuringAListingDoesNotStopIt)
{
    atCount = [&](const QString& count) {
        // Rebuilds the tree for another domain while Many is still being listed.
        if (count == QLatin1String("50 objects"))
            tree.initADTreeview(QStringLiteral("west.talvo.test"), QStringLiteral("DC=west,DC=talvo,DC=test"));
    };
    listUsersOf(node(unit(QStringLiteral("Many"))));

    // The listing still reaches all 120 rows, and the tree's root now shows the new domain.
    EXPECT_EQ(grid.rowCount(), 120);
    EXPECT_EQ(tree.text(tree.index(0, 0)), QStringLiteral("west.talvo.test"));
}

TEST_F(UserListingTest, ARowSetLostPartWayIsQueriedAgainOnceOnlyAndAFailureIsTold)
{
    atCount = [&](const QString& count) {
        if (count == QLatin1String("50 objects"))
            directory.stop();
    };
    const QModelIndex large = node(unit(QStringLiteral("Large")));
    listUsersOf(large);

    // The row set is queried once more from the start, and that second query fails.
    EXPECT_EQ(logCount(QStringLiteral("are listed again from the start")), 1);
    // The second query finds no directory: nothing is left listed, and the administrator is told.
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(counts.constLast(), QStringLiteral("Users Not Listed"));
    const QList<platform::MessageBoxRequest> shown = platform::MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Users Not Listed"));
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("The users of %1 could not be listed: ").arg(tree.tag(large))))
        << qPrintable(shown[0].text);

    // A directory that is gone before the click: told at once, not queried again.
    atCount = {};
    listUsersOf(node(users));
    // The re-query count stays at 1, because a directory that is already gone is reported at once
    // rather than queried again.
    EXPECT_EQ(logCount(QStringLiteral("are listed again from the start")), 1);
    EXPECT_EQ(counts.constLast(), QStringLiteral("Users Not Listed"));
    EXPECT_EQ(platform::MessageBoxService::takeShown().size(), 1);
}

} // namespace
} // namespace talvo::importcontrol::test
