/*
 * Tests for NetworkTreeModel: a tree is built with add, which takes a parent index, a key, a text,
 * an image name and a node object. It is then read back through the standard model calls rowCount,
 * index, parent and data, and through findNode and nodeCount, and it is emptied with
 * removeAllNodes. gtest builds a new fixture for each test, so every test starts from an empty
 * tree. The StartupFixture base supplies newLogText, which the foreign-index test uses to count
 * failures written to the log.
 */
#include "rostavia/mainwindow/NetworkTreeModel.h"

#include "platform/Failure.h"
#include "tests/rostavia/startup/StartupFixture.h"

#include <QIcon>
#include <QImage>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace talvo::rostavia::test {
namespace {

class NetworkTreeModelTest : public StartupFixture {
protected:
    // Every node gets the same image name and its own new classRSV object, so the tests vary only
    // the key and the text; the text defaults to empty.
    QModelIndex add(const QModelIndex& parent, const QString& key, const QString& text = {})
    {
        return tree.add(parent, key, text, QStringLiteral("imgSmallServer"), std::make_shared<classRSV>());
    }

    NetworkTreeModel tree;
};

TEST_F(NetworkTreeModelTest, ChildrenStandInTheOrderTheyWereAdded)
{
    const QModelIndex root = add({}, QStringLiteral("nodeGlobal"), QStringLiteral("Global"));
    const QModelIndex east = add(root, QStringLiteral("EastDD"), QStringLiteral("East"));
    const QModelIndex west = add(root, QStringLiteral("WestDD"), QStringLiteral("West"));
    // The server hangs under east, which gives the tree three levels for the parent checks below.
    const QModelIndex server = add(east, QStringLiteral("{TALVO1}(nodeHomeServer)-East"), QStringLiteral("TALVO1"));

    EXPECT_EQ(tree.rowCount(), 1);
    EXPECT_EQ(tree.rowCount(root), 2);
    EXPECT_EQ(tree.index(0, 0, root), east);
    EXPECT_EQ(tree.index(1, 0, root), west);
    EXPECT_EQ(tree.parent(server), east);
    EXPECT_EQ(tree.parent(east), root);
    EXPECT_FALSE(tree.parent(root).isValid());
    EXPECT_FALSE(tree.index(2, 0, root).isValid());
    // nodeCount counts nodes on every level (1 root + 2 domains + 1 server = 4), while rowCount
    // counts only the direct children of one index.
    EXPECT_EQ(tree.nodeCount(), 4);
    EXPECT_EQ(tree.findNode(QStringLiteral("WestDD")), west);
}

TEST_F(NetworkTreeModelTest, RolesShowTextPictureColourAndKey)
{
    const QModelIndex node = add({}, QStringLiteral("{TALVO1}(nodeHomeServer)-East"), QStringLiteral("TALVO1"));
    // With no ForegroundRole value, the view paints the node in its own palette colour.
    EXPECT_FALSE(tree.data(node, Qt::ForegroundRole).isValid()) << "the view's own colour until one is set";

    tree.setText(node, QStringLiteral("TALVO1 renamed"));
    tree.setImage(node, QStringLiteral("imgConnectedServer"));
    tree.setForeColor(node, QColor(0, 0, 255));

    EXPECT_EQ(tree.data(node).toString(), QStringLiteral("TALVO1 renamed"));
    EXPECT_EQ(tree.data(node, NetworkTreeModel::KeyRole).toString(), QStringLiteral("{TALVO1}(nodeHomeServer)-East"));
    EXPECT_EQ(tree.data(node, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    // Equal cache keys show that the decoration is the very icon treeImage returns for the new
    // image name, not only one that looks the same.
    EXPECT_EQ(tree.data(node, Qt::DecorationRole).value<QIcon>().cacheKey(),
              treeImage(QStringLiteral("imgConnectedServer")).cacheKey());
}

// Names in the network compare without regard to case, and so do the keys made of them.
TEST_F(NetworkTreeModelTest, KeysAreUniqueWithoutRegardToCase)
{
    const QModelIndex root = add({}, QStringLiteral("nodeGlobal"));
    const QModelIndex server = add(root, QStringLiteral("{TALVO1}(nodeHomeServer)-East"));

    // The second spelling differs from the first only in case, so both must be refused.
    for (const QString& key :
         {QStringLiteral("{TALVO1}(nodeHomeServer)-East"), QStringLiteral("{talvo1}(nodeHomeServer)-EAST")}) {
        SCOPED_TRACE(key.toStdString());
        try {
            add(root, key);
            ADD_FAILURE() << "a key that is taken was added";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), NetworkTreeModel::keyNotUnique);
        }
        // After the refused add, either spelling still finds the first node, so findNode ignores
        // case as well.
        EXPECT_EQ(tree.findNode(key), server);
    }
    // A refused add leaves no partly added node behind: the counts are those of the two nodes
    // added before.
    EXPECT_EQ(tree.nodeCount(), 2);
    EXPECT_EQ(tree.rowCount(root), 1);
}

TEST_F(NetworkTreeModelTest, RemoveAllNodesEmptiesTheTreeAndFreesItsKeys)
{
    tree.removeAllNodes();
    EXPECT_EQ(tree.nodeCount(), 0) << "an empty tree stays empty";

    const QModelIndex root = add({}, QStringLiteral("nodeGlobal"));
    add(root, QStringLiteral("EastDD"));
    tree.removeAllNodes();

    EXPECT_EQ(tree.nodeCount(), 0);
    EXPECT_EQ(tree.rowCount(), 0);
    EXPECT_FALSE(tree.findNode(QStringLiteral("EastDD")).isValid());
    // Adding nodeGlobal again succeeds, which shows that removeAllNodes also frees the keys and
    // not only the rows.
    EXPECT_TRUE(add({}, QStringLiteral("nodeGlobal")).isValid());
}

TEST_F(NetworkTreeModelTest, WhatAViewAsksWithAnIndexOfAnotherModelReadsAsNoNodeAndIsLoggedOnceABuild)
{
    add({}, QStringLiteral("nodeGlobal"), QStringLiteral("Global"));
    const QStandardItemModel other(1, 1);
    const QModelIndex foreign = other.index(0, 0);
    const QString failure = QStringLiteral("Err.Number = 35601");

    EXPECT_FALSE(tree.data(foreign).isValid());
    EXPECT_EQ(tree.rowCount(foreign), 0);
    EXPECT_FALSE(tree.index(0, 0, foreign).isValid());
    EXPECT_FALSE(tree.parent(foreign).isValid());
    // Four calls with the foreign index write only one failure line to the log.
    EXPECT_EQ(newLogText().count(failure), 1);

    // Emptying the tree starts a new build, so the next foreign lookup is logged again and the
    // count rises to 2.
    tree.removeAllNodes();
    EXPECT_FALSE(tree.data(foreign).isValid());
    EXPECT_EQ(newLogText().count(failure), 2);
}

// This is a plain test without the fixture, because it needs only treeImage.
TEST(NetworkTreeImages, EveryKindOfNodeHasAPictureOfItsOwn)
{
    const QStringList images = {"imgSmallWorld",  "imgSmallDialingDomain", "imgSmallServer", "imgConnectedServer",
                                "imgSmallSearch", "imgDeliveryLocation",   "imgAgency"};
    QList<QImage> pictures;
    for (const QString& image : images) {
        SCOPED_TRACE(image.toStdString());
        // Each image is rendered at 16 by 16 pixels so that the pictures can be compared pixel by
        // pixel.
        const QImage picture = treeImage(image).pixmap(16, 16).toImage();
        EXPECT_FALSE(picture.isNull());
        // QImage equality compares pixels, so contains finds any earlier image with the same
        // picture.
        EXPECT_FALSE(pictures.contains(picture)) << "looks like another kind of node";
        pictures.append(picture);
    }
    // An image name without a picture gives a null icon.
    EXPECT_TRUE(treeImage(QStringLiteral("imgSmallSubscriber")).isNull());
}

} // namespace
} // namespace talvo::rostavia::test
