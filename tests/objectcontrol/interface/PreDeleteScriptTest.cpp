/*
 * Tests PreDeleteScript, which runs a SQL script against a server through an external runner
 * program and reports whether the run succeeded. RecordingRunner writes a shell script that serves
 * as the runner: it appends each argument list to a file and exits with a status read from another
 * file, so tests can inspect the calls and choose failures. A server identical to the last one
 * patched successfully is not run again.
 */
#include "objectcontrol/interface/PreDeleteScript.h"

#include "tests/objectcontrol/interface/ControlDatabaseFixture.h"

#include <QDir>
#include <QFile>

namespace talvo::objectcontrol::test {
namespace {

// A runner that writes down each argument list it is given and ends with the exit
// status the test chose.
class RecordingRunner {
public:
    explicit RecordingRunner(const talvo::test::TestFolder& folder)
        : m_calls(folder.filePath(QStringLiteral("runner-calls.txt"))),
          m_exitStatus(folder.filePath(QStringLiteral("runner-exit-status.txt"))),
          m_program(folder.filePath(QStringLiteral("runner.sh")))
    {
        // The status file is written first so the script always has a status to exit with; the
        // default is success.
        setExitStatus(0);
        // The script prints each argument on its own line followed by a -- line, then exits with
        // the number stored in the status file. The two paths are filled in inside single quotes.
        folder.write(QStringLiteral("runner.sh"), QStringLiteral("#!/bin/sh\n"
                                                                 "{ printf '%s\\n' \"$@\"; echo '--'; } >> '%1'\n"
                                                                 "exit \"$(cat '%2')\"\n")
                                                      .arg(m_calls, m_exitStatus)
                                                      .toUtf8());
        // Only the owner execute bit is added, which is enough for the script to be started as a
        // program.
        QFile::setPermissions(m_program, QFile::permissions(m_program) | QFile::ExeOwner);
    }

    const QString& program() const { return m_program; }

    void setExitStatus(int status) const
    {
        QFile file(m_exitStatus);
        // Truncate keeps a shorter number from leaving digits of the previous one behind.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QByteArray::number(status));
    }

    // The argument list of each run, in order.
    QList<QStringList> calls() const
    {
        // If there is no calls file, the runner was never started, and the result is an empty
        // list.
        QFile file(m_calls);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QStringList> calls;
        QStringList arguments;
        // Arguments build up until a -- line closes one call. Empty lines are skipped, so an empty
        // argument would not show up.
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line == QLatin1String("--")) {
                calls.append(arguments);
                arguments.clear();
            } else {
                arguments.append(line);
            }
        }
        return calls;
    }

private:
    QString m_calls;
    QString m_exitStatus;
    QString m_program;
};

class PreDeleteScriptTest : public ObjectControlFixture {
protected:
    // Members are built in declaration order, so runner and script exist before patch receives the
    // runner's program and the script path.
    RecordingRunner runner{folder};
    const QString script = folder.filePath(QStringLiteral("update_PreDeleteObject.sql"));
    PreDeleteScript patch{{runner.program(), script}};
};

TEST_F(PreDeleteScriptTest, RunsTheScriptForEachServerThatWasNotTheLastPatched)
{
    const QString talvoA = QStringLiteral("TALVOA");
    // Repeats of the last patched server are skipped, and the match is case-sensitive, so TALVOA
    // and talvoa both run. An empty name runs nothing but still returns true.
    for (const QString& server : {talvo1, talvo1, talvo2, talvo1, talvoA, QStringLiteral("talvoa"), QString()})
        EXPECT_TRUE(patch.apply(server)) << server.toStdString();

    QStringList servers;
    for (const QStringList& call : runner.calls())
        servers.append(call.value(2));
    EXPECT_EQ(servers, QStringList({talvo1, talvo2, talvo1, talvoA, QStringLiteral("talvoa")}));
}

TEST_F(PreDeleteScriptTest, RunnerGetsTheServerCatalogAndScriptAsArguments)
{
    const QString currentFolder = QDir::currentPath();

    // The whole server name reaches the runner as one unchanged argument, and the current
    // directory is left as it was.
    patch.apply(QStringLiteral("TALVO 1; DROP"));

    ASSERT_EQ(runner.calls().size(), 1);
    EXPECT_EQ(runner.calls().first(), QStringList({"-E", "-S", "TALVO 1; DROP", "-d", "TalvoDb", "-i", script}));
    EXPECT_EQ(QDir::currentPath(), currentFolder);
}

TEST_F(PreDeleteScriptTest, FailedRunIsLoggedAndTriedAgain)
{
    // A failed run is not recorded as patched, so both failing applies run the runner. After the
    // first success the repeat is skipped, giving three calls in all.
    runner.setExitStatus(4);
    EXPECT_FALSE(patch.apply(talvo1));
    EXPECT_FALSE(patch.apply(talvo1));
    runner.setExitStatus(0);
    EXPECT_TRUE(patch.apply(talvo1));
    EXPECT_TRUE(patch.apply(talvo1));

    EXPECT_EQ(runner.calls().size(), 3);
}

TEST_F(PreDeleteScriptTest, MissingRunnerIsAFailedRun)
{
    // A runner that cannot be started fails on every apply, not only the first.
    PreDeleteScript withoutRunner({folder.filePath(QStringLiteral("missing-runner")), script});

    EXPECT_FALSE(withoutRunner.apply(talvo1));
    EXPECT_FALSE(withoutRunner.apply(talvo1));
}

TEST_F(PreDeleteScriptTest, InstalledScriptBringsAnEmbeddedServerUpToDate)
{
    // Uses the built TalvoSqlRunner and the shipped script on the demo network. Reachable TALVO1
    // succeeds and TALVO9 fails.
    PreDeleteScript installed({QStringLiteral(TALVO_BINARY_DIR "/bin/TalvoSqlRunner"),
                               QStringLiteral(TALVO_SOURCE_DIR "/resources/update_PreDeleteObject.sql")});

    EXPECT_TRUE(installed.apply(talvo1));
    EXPECT_FALSE(installed.apply(talvo9));
}

} // namespace
} // namespace talvo::objectcontrol::test
