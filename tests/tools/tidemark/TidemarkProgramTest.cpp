#include "tests/support/QtPrinters.h"
#include "tests/server/sync/SyncFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace talvo::test {
namespace {

// Tidemark as the installed program, run against the embedded server TALVO1 of the
// test's folder; its log lands in LOGS beside the link.
class TidemarkProgramTest : public SyncFixture {
protected:
    TidemarkProgramTest()
    {
        QFile::link(QStringLiteral(TALVO_BINARY_DIR "/bin/Tidemark"), tidemark());
    }

    QString tidemark() const { return folder.filePath(QStringLiteral("Tidemark")); }

    // Makes TALVO1 the Talvo server installed on this computer.
    void installServerHere()
    {
        const QString key = QStringLiteral("Software\\Ardentel\\Vandrel\\1.0");
        platform::Registry::createKey(platform::Hive::LocalMachine, key);
        platform::Registry::writeValue(platform::Hive::LocalMachine, key, QStringLiteral("Root Path"),
                                       platform::RegistryValue::text(folder.filePath(QStringLiteral("TALVO1/Vandrel/"))));
    }

    // A pending ticket that this process's reads do not complete: only a
    // synchronisation run does.
    QString writePendingTicket()
    {
        writer().scriptNext({server::SyncOutcome::late()});
        return writeTicket();
    }

    int runTidemark(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(tidemark(), arguments);
        process.waitForFinished(-1);
        standardError = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // What the last run wrote to its standard error.
    QByteArray standardError;

    // The run's log with its times, version and start masked, line by line.
    QStringList maskedLog() const
    {
        const QStringList logs = QDir(folder.filePath(QStringLiteral("LOGS"))).entryList({QStringLiteral("Tidemark_*.LOG")});
        if (logs.size() != 1)
            return {QStringLiteral("%1 log files").arg(logs.size())};
        QFile file(folder.filePath(QStringLiteral("LOGS/")) + logs.constFirst());
        file.open(QIODevice::ReadOnly);
        QString text = QString::fromLocal8Bit(file.readAll());
        text.replace(QRegularExpression(QStringLiteral("(?m)^\\d\\d:\\d\\d:\\d\\d ")), QStringLiteral("hh:mm:ss "));
        text.replace(QRegularExpression(QStringLiteral("Start: \\S+ End: \\S+ - Elapsed: \\S+")),
                     QStringLiteral("Start: s End: e - Elapsed: t"));
        text.replace(QRegularExpression(QStringLiteral("Version: .*   Started: [^\\r]*")),
                     QStringLiteral("Version: v   Started: d"));
        return text.split(QStringLiteral("\r\n"));
    }

    static QStringList fixtureLines(const QString& name)
    {
        QFile file(QStringLiteral(TALVO_SOURCE_DIR "/tests/fixtures/tools/") + name);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    }
};

TEST_F(TidemarkProgramTest, AHiddenRunSynchronisesTheServerOnThisComputerAndLogsIt)
{
    installServerHere();
    const QString ticket = writePendingTicket();
    EXPECT_EQ(runTidemark({QStringLiteral("/hidden"), QStringLiteral("/lists")}), 0);
    EXPECT_EQ(readTicket(ticket).rows.value(0).value(1), QVariant(0));
    EXPECT_EQ(maskedLog(), fixtureLines(QStringLiteral("tidemark-hidden-lists.LOG")));
    // No debugger is attached to read the copy of the lines.
    EXPECT_EQ(standardError, QByteArray());
}

TEST_F(TidemarkProgramTest, AWindowedRunEndsAtOnceAfterItsSynchronisation)
{
    installServerHere();
    const QString ticket = writePendingTicket();
    EXPECT_EQ(runTidemark({}), 0);
    EXPECT_EQ(readTicket(ticket).rows.value(0).value(1), QVariant(0));
    EXPECT_EQ(maskedLog(), fixtureLines(QStringLiteral("tidemark-window.LOG")));
}

TEST_F(TidemarkProgramTest, OnAWorkstationNothingRunsAndTheLogSaysWhy)
{
    const QString ticket = writePendingTicket();
    EXPECT_EQ(runTidemark({QStringLiteral("-hidden"), QStringLiteral("-lists")}), 0);
    EXPECT_TRUE(readTicket(ticket).rows.value(0).value(1).isNull());
    EXPECT_EQ(maskedLog(), fixtureLines(QStringLiteral("tidemark-workstation.LOG")));
    EXPECT_EQ(standardError, QByteArray());
}

} // namespace
} // namespace talvo::test
