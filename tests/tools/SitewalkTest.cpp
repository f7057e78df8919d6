/*
 * Runs the built Sitewalk program as a child process against the test directory and checks where
 * its domain lines go. With a single argument they go into that file, emptied first; with zero or
 * several arguments they go to standard output. Each test compares against a fixture file that is
 * read when its fixture is made. The file-writing test runs once per sign-in.
 */
#include "tests/support/QtPrinters.h"
#include "tests/tools/directory/TestDirectoryFixture.h"

#include <QFile>
#include <QProcess>

namespace talvo::test {
namespace {

const QString sitewalk = QStringLiteral(TALVO_BINARY_DIR "/bin/Sitewalk");

QByteArray fileContentOrMissing(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

struct SitewalkRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Waits without a timeout. A crash reports exit code -1, since only a normal exit has a meaningful
// code.
SitewalkRun runSitewalk(const QStringList& arguments)
{
    QProcess process;
    process.start(sitewalk, arguments);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

class SitewalkTest : public TestDirectoryFixture {
protected:
    // Simple by default so that TEST_F can build it; EachSignIn passes its parameter instead.
    explicit SitewalkTest(SignIn signIn = SignIn::Simple) : TestDirectoryFixture(signIn) {}

    // One line per domain per site: a domain of two sites twice; the domain that no
    // partition names and the site without directory servers give nothing.
    const QByteArray forestLines = fileContentOrMissing(QStringLiteral(TALVO_SOURCE_DIR "/tests/fixtures/tools/sitewalk-forest.txt"));
};

// Sitewalk signs in as the suite's settings say, with the environment it was started in.
using SitewalkSignInTest = EachSignIn<SitewalkTest>;
INSTANTIATE_TEST_SUITE_P(EachSignIn, SitewalkSignInTest, bothSignIns, signInName);

TEST_P(SitewalkSignInTest, WritesTheDomainsOfEverySiteIntoTheFileItIsGivenEmptyingItFirst)
{
    // The stale content is long, so writing without truncating first would leave a tail that the
    // comparison catches.
    const QString output = folder.write(QStringLiteral("sitewalk.tmp"), QByteArray(500, 'x') + "|stale\r\n");
    const SitewalkRun run = runSitewalk({output});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(fileContentOrMissing(output), forestLines);
    EXPECT_EQ(run.output, QByteArray());
    EXPECT_EQ(run.errors, QByteArray());
}

TEST_F(SitewalkTest, WritesToStandardOutputWithoutExactlyOneArgument)
{
    // The second list names two files, and neither may be created.
    for (const QStringList& arguments : {QStringList{}, QStringList{folder.filePath("a"), folder.filePath("b")}}) {
        const SitewalkRun run = runSitewalk(arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, forestLines);
    }
    EXPECT_FALSE(QFile::exists(folder.filePath("a")));
}

TEST_F(SitewalkTest, LeavesAnEmptyFileWhenTheDirectoryDoesNotAnswer)
{
    // With the directory stopped, the old content must still be cleared and the exit code stays 0.
    directory->stop();
    const QString output = folder.write(QStringLiteral("sitewalk.tmp"), "talvo.test|dc=talvo,dc=test\r\n");
    const SitewalkRun run = runSitewalk({output});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(fileContentOrMissing(output), QByteArray());
}

TEST_F(SitewalkTest, ReportsAFileItCannotWrite)
{
    // The parent folder does not exist, so opening the file fails.
    const SitewalkRun run = runSitewalk({folder.filePath(QStringLiteral("missing/sitewalk.tmp"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("missing/sitewalk.tmp")) << run.errors.toStdString();
}

} // namespace
} // namespace talvo::test
