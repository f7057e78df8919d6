/*
 * Runs the TalvoTestDirectory program as its own process to start a Kerberos directory in a
 * temporary folder. The test then checks the export line it prints, the bind method it leaves in
 * the registry, and the three server processes listed in servers.pid. It also binds with the
 * program's ticket environment, checks that a start with --if-stopped keeps the running servers,
 * checks that the realm's password appears in no output or log, and checks that --stop ends every
 * listed process. StoppedAtEnd stops the directory on every way out of the test.
 */
#include "platform/directory/DirectoryConnection.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFolder.h"
#include "tools/testdirectory/TestDirectory.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace talvo::test {
namespace {

using directory::DirectorySettings;

const QString testDirectoryProgram = QStringLiteral(TALVO_BINARY_DIR "/bin/TalvoTestDirectory");

QByteArray run(const QStringList& arguments)
{
    QProcess process;
    // Standard error is merged into the output, so the failure message and the returned bytes show
    // both streams.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(testDirectoryProgram, arguments);
    // Waits without a timeout; a nonzero exit is reported, but the output is still returned for
    // the caller's checks.
    process.waitForFinished(-1);
    const QByteArray output = process.readAll();
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
    return output;
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process ids that the folder's servers.pid lists.
QList<qint64> processIds(const QString& directory)
{
    QList<qint64> ids;
    // Each line starts with a pid, tab-separated from the rest; empty lines, such as the one after
    // a trailing newline, are skipped.
    for (const QByteArray& line : fileContent(directory + QStringLiteral("/servers.pid")).split('\n'))
        if (!line.isEmpty())
            ids.append(line.split('\t').constFirst().toLongLong());
    return ids;
}

bool runs(qint64 pid)
{
    // A zombie's cmdline reads empty, so a server that has exited but is not yet reaped counts as
    // stopped.
    return QFile::exists(QStringLiteral("/proc/%1/cmdline").arg(pid))
           && !fileContent(QStringLiteral("/proc/%1/cmdline").arg(pid)).isEmpty();
}

// Stops the folder's directory however the test ends.
struct StoppedAtEnd {
    QString directory;
    // The destructor also runs when an ASSERT returns from the test early.
    ~StoppedAtEnd() { QProcess::execute(testDirectoryProgram, {directory, QStringLiteral("--stop")}); }
};

TEST(TestDirectoryProgramTest, AKerberosDirectoryIsSignedInToWithTheTicketItNamesAndStopsWhole)
{
    const TestFolder folder;
    const QString directory = folder.filePath(QStringLiteral("directory"));
    // Declared before the start, so it is destroyed last and stops even a partly started
    // directory.
    const StoppedAtEnd stoppedAtEnd{directory};
    const QByteArray output = run({directory, QStringLiteral("--kerberos")});

    const QString realm = directory + QStringLiteral("/kerberos");
    EXPECT_TRUE(output.contains(QStringLiteral("export KRB5_CONFIG='%1/krb5.conf' KRB5CCNAME='FILE:%1/ticket'\n")
                                    .arg(realm)
                                    .toUtf8()))
        << output.toStdString();
    // Read from the registry that the program wrote, not from the output.
    const DirectorySettings settings = DirectorySettings::fromRegistry();
    EXPECT_EQ(settings.bindMethod, DirectorySettings::BindMethod::Kerberos);
    const QList<qint64> servers = processIds(directory);
    ASSERT_EQ(servers.size(), 3) << "the directory, its global catalog and the realm's KDC";

    // Points this process at the realm's configuration and ticket cache so that the bind below
    // uses the program's ticket.
    for (const auto& [name, value] : testdirectory::TestDirectory::kerberosEnvironment(directory))
        qputenv(name.constData(), value.toUtf8());
    EXPECT_EQ(directory::DirectoryConnection(settings).bindObject(QStringLiteral("LDAP://DC=talvo,DC=test")).name(),
              QStringLiteral("dc=talvo"));
    // Kept when it still runs, the user signed in again.
    EXPECT_TRUE(run({directory, QStringLiteral("--kerberos"), QStringLiteral("--if-stopped")})
                    .contains(settings.ldapUri.toUtf8()));
    // Unchanged pids show that --if-stopped started no new servers.
    EXPECT_EQ(processIds(directory), servers);

    // The user's password reaches neither the program's output nor a log of the folder.
    const QByteArray password = fileContent(realm + QStringLiteral("/password"));
    // Without a password read from the file, the leak checks below would not test for it.
    ASSERT_FALSE(password.isEmpty());
    EXPECT_FALSE(output.contains(password));
    for (QDirIterator logs(directory, {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
         logs.hasNext();)
        EXPECT_FALSE(fileContent(logs.next()).contains(password)) << logs.filePath().toStdString();

    EXPECT_TRUE(run({directory, QStringLiteral("--stop")}).startsWith("Stopped the directory"));
    // Each pid is checked through /proc, so a server left running fails here.
    for (const qint64 pid : servers)
        EXPECT_FALSE(runs(pid)) << pid;
}

} // namespace
} // namespace talvo::test
