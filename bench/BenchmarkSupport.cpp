/*
 * Shared machinery of the benchmarks over the demo network. parseOptions settles the folder, and
 * useNetwork lays the network out there when none is present and registers the embedded driver.
 * databaseFile, builtinCollationCopy and translatedStatement then prepare what runShell feeds to
 * the sqlite3 shell. Callers time their ways into Timings, print them on the shared out() stream
 * and wrap everything in runReportingFailures, which turns exceptions into exit code 1.
 */
#include "bench/BenchmarkSupport.h"

#include "platform/Failure.h"
#include "server/demo/DemoNetwork.h"
#include "server/demo/NetworkLayout.h"
#include "server/embedded/EmbeddedDriver.h"
#include "server/embedded/SchemaReader.h"
#include "server/embedded/SqliteDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <stdexcept>

namespace talvo::bench {
namespace {

// This width is passed negated to QString::arg, so labels are left-aligned and padded to 24
// characters and the figures line up.
constexpr int reportColumnWidth = 24;

QString binFile(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// A value as a literal of the shell's ".param set".
QString shellLiteral(const QVariant& value)
{
    // Strings are quoted with any inner quotes doubled, so O'Neil gives 'O''Neil'. Any other value
    // is written as its text, so 42 gives 42.
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    return value.toString();
}

} // namespace

QTextStream& out()
{
    // The stream is made at the first call, and this one stream serves all output. Qt::endl
    // flushes it after each line.
    static QTextStream stream(stdout);
    return stream;
}

Options parseOptions(QCommandLineParser& parser, int defaultSubscribers, int defaultRuns)
{
    parser.addHelpOption();
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Subscribers of the network."),
                                  QStringLiteral("subscribers"), QString::number(defaultSubscribers));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Timed runs of each."), QStringLiteral("n"),
                                  QString::number(defaultRuns));
    const QCommandLineOption folder(QStringLiteral("folder"),
                                    QStringLiteral("The network's folder; it is laid out there when missing."),
                                    QStringLiteral("folder"));
    parser.addOptions({size, runs, folder});
    parser.process(*QCoreApplication::instance());

    Options options;
    options.subscribers = parser.value(size).toInt();
    // There is always at least one run, so median and best have a time to pick. Both --runs 0 and
    // a non-number give 1.
    options.runs = std::max(1, parser.value(runs).toInt());
    // The path is made absolute and clean because the -registry and -builtin-collations folders
    // are placed beside it by appending to the path.
    options.folder = parser.isSet(folder) ? QDir::cleanPath(QDir(parser.value(folder)).absolutePath())
                                          : networkFolder(options.subscribers);
    return options;
}

QString networkFolder(int subscribers)
{
    // For 100000 subscribers this gives bench-network-100000 in the parent of the programs'
    // folder.
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../bench-network-%1").arg(subscribers));
}

void useNetwork(const QString& folder, int subscribers)
{
    // The registry goes beside the folder, as folder-registry.
    qputenv("TALVO_REGISTRY_ROOT", QFile::encodeName(folder + QStringLiteral("-registry")));
    if (!server::demo::holdsDemoNetwork(folder)) {
        out() << "Laying out a network of " << subscribers << " subscribers in " << folder << " ..." << Qt::endl;
        QProcess tool;
        tool.setProcessChannelMode(QProcess::ForwardedChannels);
        tool.start(binFile(QStringLiteral("TalvoDemoNetwork")),
                   {folder, QStringLiteral("--size"), QString::number(subscribers), QStringLiteral("--if-missing")});
        // A crash counts as a failure, just as a non-zero exit code does.
        if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            throw std::runtime_error("TalvoDemoNetwork could not lay the network out");
    }
    server::registerEmbeddedDriver();
}

QString databaseFile(const QString& folder, const QString& server)
{
    return server::demo::NetworkLayout(folder).databaseFile(server);
}

QString builtinCollationCopy(const QString& folder, const QString& server)
{
    const QString original = databaseFile(folder, server);
    const QString copy = folder + QStringLiteral("-builtin-collations/") + server + QStringLiteral(".sqlite");
    const QFileInfo copyInfo(copy);
    // A copy at least as new as the database is reused. If the network is laid out again
    // afterwards, the database becomes newer and the copy is made again.
    if (copyInfo.exists() && copyInfo.lastModified() >= QFileInfo(original).lastModified())
        return copy;

    out() << "Making a copy of " << original << " with the built-in collations in " << copy << " ..." << Qt::endl;
    // QFile::copy does not overwrite, so a stale copy is removed first. Any failing step throws.
    if (!QDir().mkpath(copyInfo.absolutePath()) || (copyInfo.exists() && !QFile::remove(copy))
        || !QFile::copy(original, copy))
        throw std::runtime_error(("the database cannot be copied to " + copy).toStdString());
    {
        // The block ends this connection before the copy is opened again. writable_schema lets the
        // stored CREATE statements be edited, and only their collation names change.
        server::SqliteDatabase database(copy, server::SqliteDatabase::OpenMode::Existing);
        database.executeScript(QStringLiteral(
            "PRAGMA writable_schema = ON;"
            "UPDATE sqlite_schema SET sql = replace(replace(sql, 'COLLATE TALVO_NOCASE', 'COLLATE NOCASE'),"
            "                                       'COLLATE TALVO_GUID', 'COLLATE BINARY');"
            "PRAGMA writable_schema = OFF;"));
    }
    // Opened again, the connection reads the schema as rewritten; the indexes are then
    // sorted for the new collations.
    server::SqliteDatabase database(copy, server::SqliteDatabase::OpenMode::Existing);
    database.executeScript(QStringLiteral("REINDEX"));
    return copy;
}

QString translatedStatement(const QString& databaseFile, const QString& statement)
{
    server::SqliteDatabase database(databaseFile, server::SqliteDatabase::OpenMode::Existing);
    // The translation reads the database's schema. Only the SQL text is answered, so callers bind
    // their own values.
    return server::translateStatement(statement, server::readSchemaInfo(database)).sql;
}

QByteArray runShell(const QString& databaseFile, const QString& translated, const QList<QVariant>& values,
                    bool discardOutput)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        throw std::runtime_error("the sqlite3 shell is not installed");
    // The extension is loaded first so the server's functions exist. The parameters follow,
    // numbered from 1, so the values {"East"} give .parameter set ?1 'East'.
    QString script = QStringLiteral(".load %1\n").arg(binFile(QStringLiteral("talvo_sqlite")));
    for (int i = 0; i < values.size(); ++i)
        script += QStringLiteral(".parameter set ?%1 %2\n").arg(i + 1).arg(shellLiteral(values.at(i)));
    // With .output set to /dev/null, the shell's result rows are dropped and the answer is empty.
    if (discardOutput)
        script += QStringLiteral(".output /dev/null\n");
    script += translated + QStringLiteral(";\n");

    QProcess process;
    process.start(shell, {QStringLiteral("-batch"), databaseFile});
    // The whole script is written and the channel closed, so the shell reaches the end of its
    // input and exits.
    process.write(script.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        throw std::runtime_error(("the sqlite3 shell failed: " + process.readAllStandardError()).toStdString());
    return process.readAllStandardOutput();
}

double Timings::median() const
{
    // A sorted copy is indexed at size/2, which picks the upper middle when the count is even: {1,
    // 2, 3, 4} gives 3. At least one time is needed.
    QList<double> sorted = milliseconds;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
}

double Timings::best() const
{
    // This picks the shortest run, and it too needs at least one time.
    return *std::min_element(milliseconds.cbegin(), milliseconds.cend());
}

std::pair<Timings, Timings> timedInTurns(int runs, const std::function<void()>& first,
                                         const std::function<void()>& second)
{
    std::pair<Timings, Timings> timings;
    // Each round times first and then second, so each list gets one entry per round.
    for (int i = 0; i < runs; ++i) {
        timings.first.milliseconds.append(timed(first));
        timings.second.milliseconds.append(timed(second));
    }
    return timings;
}

void report(const QString& what, const Timings& timings)
{
    // The median and best are right-aligned in 8 characters with one decimal, followed by every
    // run in the order it was timed.
    out() << QStringLiteral("%1  median %2 ms  best %3 ms  runs:")
                 .arg(what, -reportColumnWidth)
                 .arg(timings.median(), 8, 'f', 1)
                 .arg(timings.best(), 8, 'f', 1);
    for (double milliseconds : timings.milliseconds)
        out() << ' ' << QString::number(milliseconds, 'f', 1);
    out() << Qt::endl;
}

// Each ratio is measured over base; for example, medians of 30 and 20 ms print 1.50.
void reportRatio(const QString& what, const Timings& measured, const Timings& base, std::optional<double> target)
{
    // The best runs are the ones least disturbed by other work on the computer.
    out() << QStringLiteral("%1  medians %2, best runs %3")
                 .arg(what, -reportColumnWidth)
                 .arg(measured.median() / base.median(), 0, 'f', 2)
                 .arg(measured.best() / base.best(), 0, 'f', 2);
    // The target is only printed, and a ratio above it fails nothing.
    if (target)
        out() << QStringLiteral(" (target: at most %1)").arg(*target, 0, 'f', 2);
    out() << Qt::endl;
}

void reportBuiltinCollationLimit(const QString& measuredWhat, const Timings& measured, const Timings& shell,
                                 const Timings& builtinShell)
{
    // This prints three lines: the built-in copy's times, the shell's ratio to them against
    // collationCostTarget, and the measured way's ratio without a target.
    report(QStringLiteral("built-in collations"), builtinShell);
    reportRatio(QStringLiteral("shell / built-in"), shell, builtinShell, collationCostTarget);
    reportRatio(measuredWhat + QStringLiteral(" / built-in"), measured, builtinShell);
}

int runReportingFailures(const std::function<int()>& benchmark)
{
    try {
        // Failure is caught first and printed with its description, and other std::exception types
        // with what(). Both cases answer 1, and exceptions of any other type pass through.
        return benchmark();
    } catch (const Failure& failure) {
        QTextStream(stderr) << failure.description() << Qt::endl;
    } catch (const std::exception& failure) {
        QTextStream(stderr) << failure.what() << Qt::endl;
    }
    return 1;
}

} // namespace talvo::bench
