// bench_subscriber_query [--size <subscribers>] [--runs <n>] [--folder <network folder>]
//
// Times the subscriber list of a dialing domain (East, about two fifths of a large
// network) two ways on the same database file: through the database layer (a
// connection and a static row set, every field of every row read) and through the
// sqlite3 shell running the same statement as the embedded server translates it, with
// the server's functions loaded and its output sent to /dev/null. Each run of either
// starts from nothing: a new connection, a new shell.
#include "platform/Failure.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "server/demo/DemoNetwork.h"
#include "server/demo/DialingDomainList.h"
#include "server/demo/NetworkLayout.h"
#include "server/embedded/EmbeddedDriver.h"
#include "server/embedded/SchemaReader.h"
#include "server/embedded/SqliteDatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>

namespace {

using namespace talvo;

const QString dialingDomain = QStringLiteral("East");
const QString measuredServer = QStringLiteral("TALVO01"); // the primary server of East

struct Options {
    int subscribers = 100000;
    int runs = 7;
    QString folder;
};

struct Timings {
    QList<double> milliseconds;
    double median() const
    {
        QList<double> sorted = milliseconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double best() const { return *std::min_element(milliseconds.cbegin(), milliseconds.cend()); }
};

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

Options parseOptions(const QCoreApplication& application)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Subscribers of the network."),
                                  QStringLiteral("subscribers"), QStringLiteral("100000"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Timed runs of each."), QStringLiteral("n"),
                                  QStringLiteral("7"));
    const QCommandLineOption folder(QStringLiteral("folder"),
                                    QStringLiteral("The network's folder; it is laid out there when missing."),
                                    QStringLiteral("folder"));
    parser.addOptions({size, runs, folder});
    parser.process(application);

    Options options;
    options.subscribers = parser.value(size).toInt();
    options.runs = std::max(1, parser.value(runs).toInt());
    options.folder = parser.isSet(folder) ? parser.value(folder)
                                          : QCoreApplication::applicationDirPath()
                                                + QStringLiteral("/../bench-network-%1").arg(options.subscribers);
    options.folder = QDir::cleanPath(QDir(options.folder).absolutePath());
    return options;
}

QString binFile(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// Laid out by the demo network tool, in a process of its own, so that this process
// keeps SQLite's settings as the suite has them.
void ensureNetwork(const Options& options)
{
    if (server::demo::holdsDemoNetwork(options.folder))
        return;
    out() << "Laying out a network of " << options.subscribers << " subscribers in " << options.folder << " ..."
          << Qt::endl;
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(binFile(QStringLiteral("TalvoDemoNetwork")),
               {options.folder, QStringLiteral("--size"), QString::number(options.subscribers),
                QStringLiteral("--if-missing")});
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw std::runtime_error("TalvoDemoNetwork could not lay the network out");
}

// One run through the database layer; answers the number of rows.
int readThroughLayer(const QString& statement)
{
    db::Connection connection;
    connection.open(QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=TalvoDb;Data Source=")
                    + measuredServer);
    db::Recordset rows;
    rows.open(statement, connection, db::CursorType::Static, db::LockType::ReadOnly);
    const db::Fields fields = rows.fields();
    int count = 0;
    for (; !rows.eof(); rows.moveNext(), ++count)
        for (int i = 0; i < fields.count(); ++i)
            fields.item(i).value();
    rows.close();
    connection.close();
    return count;
}

// One run of the shell; answers its output (empty when it goes to /dev/null).
QByteArray runShell(const QString& databaseFile, const QString& translated, bool discardOutput)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        throw std::runtime_error("the sqlite3 shell is not installed");
    QString script = QStringLiteral(".load %1\n").arg(binFile(QStringLiteral("talvo_sqlite")));
    if (discardOutput)
        script += QStringLiteral(".output /dev/null\n");
    script += translated + QStringLiteral(";\n");

    QProcess process;
    process.start(shell, {QStringLiteral("-batch"), databaseFile});
    process.write(script.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        throw std::runtime_error(("the sqlite3 shell failed: " + process.readAllStandardError()).toStdString());
    return process.readAllStandardOutput();
}

template <typename Run> double timed(Run&& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char* what, const Timings& timings)
{
    out() << QStringLiteral("%1  median %2 ms  best %3 ms  runs:")
                 .arg(QLatin1String(what), -16)
                 .arg(timings.median(), 8, 'f', 1)
                 .arg(timings.best(), 8, 'f', 1);
    for (double milliseconds : timings.milliseconds)
        out() << ' ' << QString::number(milliseconds, 'f', 1);
    out() << Qt::endl;
}

int run(const Options& options)
{
    const QString registry = options.folder + QStringLiteral("-registry");
    qputenv("TALVO_REGISTRY_ROOT", QFile::encodeName(registry));
    ensureNetwork(options);
    server::registerEmbeddedDriver();

    const QString databaseFile = server::demo::NetworkLayout(options.folder).databaseFile(measuredServer);
    const QString statement = server::demo::dialingDomainSubscriberList(dialingDomain);
    QString translated;
    {
        server::SqliteDatabase database(databaseFile, server::SqliteDatabase::OpenMode::Existing);
        translated = server::translateStatement(statement, server::readSchemaInfo(database)).sql;
    }

    // Both ways list the same rows; these runs also bring the file into the page cache.
    const int layerRows = readThroughLayer(statement);
    const int shellRows = int(runShell(databaseFile, translated, false).count('\n'));
    out() << "Subscriber list of the dialing domain " << dialingDomain << " on " << measuredServer << ": " << layerRows
          << " rows (shell: " << shellRows << ")" << Qt::endl;
    if (layerRows != shellRows || layerRows == 0)
        throw std::runtime_error("the layer and the shell list different rows");

    Timings layer;
    Timings shell;
    for (int i = 0; i < options.runs; ++i) {
        layer.milliseconds.append(timed([&] { readThroughLayer(statement); }));
        shell.milliseconds.append(timed([&] { runShell(databaseFile, translated, true); }));
    }
    report("database layer", layer);
    report("sqlite3 shell", shell);
    // The best runs are the ones least disturbed by other work on the computer.
    out() << QStringLiteral("layer / shell    medians %1, best runs %2 (target: at most 1.30)")
                 .arg(layer.median() / shell.median(), 0, 'f', 2)
                 .arg(layer.best() / shell.best(), 0, 'f', 2)
          << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    try {
        return run(parseOptions(application));
    } catch (const talvo::Failure& failure) {
        QTextStream(stderr) << failure.description() << Qt::endl;
    } catch (const std::exception& failure) {
        QTextStream(stderr) << failure.what() << Qt::endl;
    }
    return 1;
}
