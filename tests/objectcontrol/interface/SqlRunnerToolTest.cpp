/*
 * Runs the built TalvoSqlRunner as a separate process and checks its exit codes. Code 1, with a
 * Usage message, means the arguments do not match -E -S server [-d catalog] -i script; 2 means a
 * missing script; 3 means a server that cannot be opened; 4 means a failing batch; 0 means
 * success. Scripts are split into batches at GO lines and run in order, and the tests inspect the
 * source database through the fixture's connection.
 */
#include "tests/objectcontrol/interface/ControlDatabaseFixture.h"

#include <QProcess>

namespace talvo::objectcontrol::test {
namespace {

const QString sqlRunner = QStringLiteral(TALVO_BINARY_DIR "/bin/TalvoSqlRunner");
const QString installedScript = QStringLiteral(TALVO_SOURCE_DIR "/resources/update_PreDeleteObject.sql");

struct ToolRun {
    // -1 marks a run that did not finish or did not end normally.
    int exitStatus = -1;
    QString errors;
};

class SqlRunnerToolTest : public ControlDatabaseFixture {
protected:
    static ToolRun runTool(const QStringList& arguments)
    {
        QProcess process;
        process.start(sqlRunner, arguments);
        // waitForFinished(-1) waits with no time limit. An abnormal end returns the default
        // ToolRun with -1.
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
            return {};
        // Only standard error is kept, decoded with the local 8-bit encoding.
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
    }

    QString writeScript(const QByteArray& text) const { return folder.write(QStringLiteral("script.sql"), text); }

    bool hasParameter(const QString& name)
    {
        // Exactly one row with that name counts as present.
        return countOf(source, QStringLiteral("TalvoSetupParameters WHERE Name = ?"), {name}) == 1;
    }
};

TEST_F(SqlRunnerToolTest, ArgumentsOfAnotherFormAreRefused)
{
    const QString script = writeScript("SELECT 1\n");
    // Each list either lacks -E, -S or -i, adds an unknown option, leaves -i without a value, or
    // ends with an extra word.
    const QList<QStringList> wrong = {
        {},
        {"-S", talvo1, "-i", script},
        {"-E", "-S", talvo1},
        {"-E", "-i", script},
        {"-E", "-S", talvo1, "-i", script, "-X", "1"},
        {"-E", "-S", talvo1, "-i"},
        {"-E", "-S", talvo1, "-i", script, "extra"},
    };
    for (const QStringList& arguments : wrong) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ToolRun outcome = runTool(arguments);
        EXPECT_EQ(outcome.exitStatus, 1);
        EXPECT_TRUE(outcome.errors.contains(QStringLiteral("Usage:")));
    }
}

TEST_F(SqlRunnerToolTest, ScriptOrServerThatCannotBeReachedEndsTheRun)
{
    const QString script = writeScript("SELECT 1\n");
    EXPECT_EQ(runTool({"-E", "-S", talvo1, "-i", folder.filePath(QStringLiteral("missing.sql"))}).exitStatus, 2);
    EXPECT_EQ(runTool({"-E", "-S", talvo9, "-i", script}).exitStatus, 3);
    // A server name that carries its own Data Source= part still fails to connect, with code 3.
    EXPECT_EQ(runTool({"-E", "-S", "NOSUCH;Data Source=TALVO1", "-i", script}).exitStatus, 3);
}

TEST_F(SqlRunnerToolTest, RunsEachBatchBetweenGoLines)
{
    // CRLF line ends, GO in either case with surrounding spaces, a blank line, and a last batch
    // with no trailing newline must all split into exactly two batches.
    const QString script = writeScript("-- two rows, each in a batch of its own\r\n"
                                       "INSERT INTO TalvoSetupParameters (Name, Value) VALUES ('first', 'a')\r\n"
                                       "GO\r\n"
                                       "  go  \r\n"
                                       "\r\n"
                                       "INSERT INTO TalvoSetupParameters (Name, Value)\r\n"
                                       "    VALUES ('second', 'b')");

    // The server joined directly to -S and an explicit -d catalog are accepted as well.
    const ToolRun outcome = runTool({"-E", "-S" + talvo1, "-d", "TalvoDb", "-i", script});

    EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors.toStdString();
    EXPECT_TRUE(hasParameter(QStringLiteral("first")));
    EXPECT_TRUE(hasParameter(QStringLiteral("second")));
}

TEST_F(SqlRunnerToolTest, StopsAtTheFirstFailingBatchAndSaysWhere)
{
    const QString script = writeScript("INSERT INTO TalvoSetupParameters (Name, Value) VALUES ('first', 'a')\n"
                                       "GO\n"
                                       "SELECT Nothing FROM NoSuchTable\n"
                                       "GO\n"
                                       "INSERT INTO TalvoSetupParameters (Name, Value) VALUES ('third', 'c')\n"
                                       "GO\n");

    const ToolRun outcome = runTool({"-E", "-S", talvo1, "-i", script});

    EXPECT_EQ(outcome.exitStatus, 4);
    EXPECT_TRUE(outcome.errors.contains(QStringLiteral("line 3"))) << outcome.errors.toStdString();
    EXPECT_TRUE(hasParameter(QStringLiteral("first")));
    EXPECT_FALSE(hasParameter(QStringLiteral("third")));
}

TEST_F(SqlRunnerToolTest, InstalledScriptRunsOnEveryReachableServerWithoutChangingIt)
{
    // The installed script must run cleanly on both servers and leave the count of menu entries
    // with a destination unchanged on the source.
    const int referencesBefore = countOf(source, QStringLiteral("MenuEntry WHERE DestinationObjectId IS NOT NULL"));

    for (const QString& server : {talvo1, talvo2}) {
        const ToolRun outcome = runTool({"-E", "-S", server, "-i", installedScript});
        EXPECT_EQ(outcome.exitStatus, 0) << outcome.errors.toStdString();
    }

    EXPECT_EQ(countOf(source, QStringLiteral("MenuEntry WHERE DestinationObjectId IS NOT NULL")), referencesBefore);
}

} // namespace
} // namespace talvo::objectcontrol::test
