#include "platform/FreshFile.h"
#include "platform/ShareFolder.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

namespace talvo::test {
namespace {

using platform::FreshFile;
using platform::ShareFolder;

class ShareFolderTest : public ::testing::Test {
protected:
    ShareFolderTest()
    {
        QDir().mkpath(share);
        QDir().mkpath(outside);
    }

    // A file written whole in the held folder under the name.
    static FreshFile written(const ShareFolder& held, const QString& name)
    {
        std::optional<FreshFile> file = FreshFile::createNew(held, name);
        EXPECT_TRUE(file && file->write("new") && file->close()) << name.toStdString();
        return std::move(file).value();
    }

    QStringList outsideEntries() const { return QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    TestFolder folder;
    // Real paths: no link on the way to the test's folder.
    const QString share = QFileInfo(folder.path()).canonicalFilePath() + QStringLiteral("/share");
    const QString outside = QFileInfo(folder.path()).canonicalFilePath() + QStringLiteral("/outside");
};

// Every folder from the file system's root down is opened, and each missing one made,
// without following a link: a link standing as any of them leads nothing out of the share.
TEST_F(ShareFolderTest, IsReachedAndMadeWithoutFollowingALinkOnTheWay)
{
    std::optional<ShareFolder> made = ShareFolder::open(share + QStringLiteral("/Streams/new"),
                                                        ShareFolder::Missing::Made);
    ASSERT_TRUE(made);
    written(*made, QStringLiteral("file"));
    EXPECT_TRUE(QFileInfo(share + QStringLiteral("/Streams/new/file")).isFile());

    ASSERT_TRUE(QFile::link(outside, share + QStringLiteral("/linked")));
    const QString linkedShare = folder.filePath(QStringLiteral("linked share"));
    ASSERT_TRUE(QFile::link(share, linkedShare));
    const struct {
        const char* name;
        QString path;
        ShareFolder::Missing missing;
    } cases[] = {
        {"the folder itself", share + QStringLiteral("/linked"), ShareFolder::Missing::Refused},
        {"a folder on the way, below it one to make", share + QStringLiteral("/linked/deeper"),
         ShareFolder::Missing::Made},
        {"the share", linkedShare + QStringLiteral("/Streams"), ShareFolder::Missing::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ShareFolder> opened = ShareFolder::open(c.path, c.missing);
        const int error = errno;
        EXPECT_FALSE(opened);
        EXPECT_EQ(error, ELOOP);
    }
    EXPECT_EQ(outsideEntries(), QStringList());
}

// A new file takes the name of a file or of nothing, never of a link, nor is one made
// where a link stands: what the link leads to keeps its content.
TEST_F(ShareFolderTest, ANewFileNeverTakesTheNameOfALink)
{
    const ShareFolder held = *ShareFolder::open(share);
    folder.write(QStringLiteral("share/plain"), "earlier");
    const QString target = folder.write(QStringLiteral("outside/target"), "outside");
    ASSERT_TRUE(QFile::link(target, share + QStringLiteral("/linked")));

    FreshFile overFile = written(held, QStringLiteral("1.new"));
    EXPECT_TRUE(overFile.renameOver(QStringLiteral("plain")));
    EXPECT_EQ(contentOf(share + QStringLiteral("/plain")), QByteArray("new"));
    FreshFile overNothing = written(held, QStringLiteral("2.new"));
    EXPECT_TRUE(overNothing.renameOver(QStringLiteral("absent")));
    EXPECT_EQ(contentOf(share + QStringLiteral("/absent")), QByteArray("new"));

    FreshFile overLink = written(held, QStringLiteral("3.new"));
    EXPECT_FALSE(overLink.renameOver(QStringLiteral("linked")));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_FALSE(FreshFile::createNew(held, QStringLiteral("linked")));
    EXPECT_TRUE(QFileInfo(share + QStringLiteral("/linked")).isSymLink());
    EXPECT_EQ(contentOf(target), QByteArray("outside"));
    // The file refused keeps its own name, to be taken away.
    EXPECT_TRUE(overLink.remove());
    EXPECT_EQ(QDir(share).entryList(QDir::Files | QDir::System), QStringList({"absent", "linked", "plain"}));
}

// Only a plain file is opened for reading: not what a link leads to, and not a pipe,
// which would hold the reader until something wrote to it.
TEST_F(ShareFolderTest, OnlyAPlainFileIsOpenedForReading)
{
    const ShareFolder held = *ShareFolder::open(share);
    folder.write(QStringLiteral("share/plain"), "plain");
    const QString secret = folder.write(QStringLiteral("outside/secret"), "secret");
    ASSERT_TRUE(QFile::link(secret, share + QStringLiteral("/linked")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(share + QStringLiteral("/pipe")).constData(), 0600), 0);
    QDir(share).mkdir(QStringLiteral("folder"));

    QFile plain;
    ASSERT_TRUE(held.openFile(QStringLiteral("plain"), plain));
    EXPECT_EQ(plain.readAll(), QByteArray("plain"));
    for (const char* name : {"linked", "pipe", "folder", "missing"}) {
        QFile refused;
        EXPECT_FALSE(held.openFile(QLatin1String(name), refused)) << name;
        EXPECT_FALSE(refused.isOpen()) << name;
    }
}

} // namespace
} // namespace talvo::test
