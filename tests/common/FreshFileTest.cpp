/*
 * Tests FreshFile, a file made under a given name directly in a folder. The fixture makes a share
 * folder. The tests check that a file left under the name is replaced and later removed, and that
 * remove leaves alone a link that took the name after close. They also check that create refuses
 * any name or folder that cannot give a plain file of that folder.
 */
#include "platform/FreshFile.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

using platform::FreshFile;

class FreshFileTest : public ::testing::Test {
protected:
    FreshFileTest() { QDir().mkpath(share); }

    TestFolder folder;
    const QString share = folder.filePath(QStringLiteral("share"));
    const QString own = folder.filePath(QStringLiteral("share/OWN.TMP"));
};

TEST_F(FreshFileTest, ReplacesAFileLeftUnderTheNameAndRemovesItsOwn)
{
    // The leftover is longer than the new content and readable only by its owner. Reading back
    // exactly "new" shows it was replaced, not written over in place.
    folder.write(QStringLiteral("share/OWN.TMP"), "left by an earlier run, longer than the new content");
    QFile::setPermissions(own, QFileDevice::ReadOwner);

    std::optional<FreshFile> file = FreshFile::create(share, QStringLiteral("OWN.TMP"));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write("new"));
    EXPECT_TRUE(file->close());
    EXPECT_EQ(contentOf(own), QByteArray("new"));

    EXPECT_TRUE(file->remove());
    EXPECT_FALSE(QFileInfo::exists(own));
}

TEST_F(FreshFileTest, RemovesNothingThatTookTheNameAfterIt)
{
    std::optional<FreshFile> file = FreshFile::create(share, QStringLiteral("OWN.TMP"));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->close());
    // After close the file is swapped for a link to other; remove refuses it and changes neither
    // the link nor other.
    QFile::remove(own);
    const QString other = folder.write(QStringLiteral("other"), "other");
    ASSERT_TRUE(QFile::link(other, own));

    EXPECT_FALSE(file->remove());
    EXPECT_TRUE(QFileInfo(own).isSymLink());
    EXPECT_EQ(contentOf(other), QByteArray("other"));
}

TEST_F(FreshFileTest, IsNotMadeWhereTheNameCannotBeAFileOfTheFolder)
{
    QDir(share).mkdir(QStringLiteral("FOLDER.TMP"));
    const QString linkedShare = folder.filePath(QStringLiteral("linked share"));
    ASSERT_TRUE(QFile::link(share, linkedShare));
    const struct {
        const char* name;
        QString folder;
        QString fileName;
    } cases[] = {
        {"no name", share, QString()},
        {"the folder itself", share, QStringLiteral(".")},
        {"the folder above", share, QStringLiteral("..")},
        {"a path below", share, QStringLiteral("sub/OWN.TMP")},
        {"a folder of that name", share, QStringLiteral("FOLDER.TMP")},
        {"a folder that is missing", folder.filePath(QStringLiteral("missing")), QStringLiteral("OWN.TMP")},
        {"a folder given as a link", linkedShare, QStringLiteral("OWN.TMP")},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(FreshFile::create(c.folder, c.fileName)) << c.name;
    // The refusals left the folder of that name as it was and made no file in share.
    EXPECT_TRUE(QFileInfo(share + QStringLiteral("/FOLDER.TMP")).isDir());
    EXPECT_EQ(QDir(share).entryList(QDir::Files), QStringList());
}

} // namespace
} // namespace talvo::test
