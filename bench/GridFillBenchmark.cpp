// bench_grid_fill [--size <subscribers>] [--runs <n>] [--folder <network folder>]
//                 [--memory-size <subscribers>]
//
// Times the subscriber grid's fill for the dialing domain East of a large network, as
// the main window does it when the node is clicked: the node's statement opened into
// the program's recordset, the columns hidden for the result, the model bound, the
// columns set up and the grid painted once, offscreen. Against it, the sqlite3 shell runs
// the same statement with the same value to /dev/null, and again on a copy whose columns
// use SQLite's built-in collations: the limit of what the server's collations may cost.
// Each run starts from a new connection, a new shell.
//
// Then it fills the grid with the root node of a network whose dialing domain holds
// 100,000 subscribers (a server lists the subscribers of its own dialing domain) and
// reports the process's peak memory.
#include "bench/BenchmarkSupport.h"
#include "common/module/Module.h"
#include "platform/database/Connection.h"
#include "rostavia/database/SubscriberQuery.h"
#include "rostavia/database/mdlTalvoDatabase.h"
#include "rostavia/mainwindow/StatusLine.h"
#include "rostavia/mainwindow/SubscriberGrid.h"
#include "rostavia/mainwindow/SubscriberGridView.h"
#include "rostavia/startup/GlobalVariables.h"
#include "rostavia/startup/ProgramState.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

using namespace talvo;
using namespace talvo::bench;
using namespace talvo::rostavia;

const QString dialingDomain = QStringLiteral("East");
const QString measuredServer = QStringLiteral("TALVO01"); // the primary server of East
// East holds 8 of the 20 servers, and so two fifths of the subscribers.
constexpr int subscribersForAFullDialingDomain = 250000;
constexpr double timeTarget = 1.5;
constexpr qint64 memoryTargetMiB = 300;

classRSV dialingDomainNode(const QString& name)
{
    classRSV node;
    node.setTypeOfNode(nodetypeDialingDomain);
    node.setStrDialingDomain(name);
    node.dictWhereClauses().add(QStringLiteral("DialingDomainName"),
                                QVariant::fromValue(BoundSql{QStringLiteral("l.DialingDomainName = ?"), {name}}));
    node.setStrSQL(constructSQLStringForSubscribers(node));
    return node;
}

classRSV rootNode()
{
    classRSV node;
    node.setStrSQL(constructSQLStringForSubscribers(node));
    return node;
}

void connectTo(const QString& server)
{
    ProgramState& state = programState();
    if (state.connTalvo.state() == db::ObjectState::Open)
        state.connTalvo.close();
    state.connTalvo = db::Connection();
    state.connTalvo.open(QStringLiteral("Initial Catalog=TalvoDb;Data Source=") + server);
}

void probeCapabilities()
{
    ProgramState& state = programState();
    state.fViewsSupported = determineViewsSupport(state.connTalvo);
    state.fBridgeNetworking = determineBridgeNetworking(state.connTalvo);
    state.fTypeTenLocations = determineTypeTenLocations(state.connTalvo);
}

// The main window's grid, its logic and its view, on an offscreen screen.
class ShownGrid {
public:
    ShownGrid()
    {
        m_view.resize(1200, 800);
        m_view.show();
    }

    // Fills the grid and paints it; answers its rows.
    int fill(classRSV& node)
    {
        m_grid.populateSubscribersGrid(node);
        m_view.grab();
        return m_grid.model().rowCount();
    }

    // What the event loop does after the fill: the grab stood in for its paint, which
    // would otherwise fall into the next fill.
    static void settle() { QCoreApplication::processEvents(); }

private:
    StatusLine m_status;
    SubscriberGrid m_grid{m_status};
    SubscriberGridView m_view{m_grid};
};

qint64 peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        throw std::runtime_error("/proc/self/status cannot be read");
    // Read whole: the file reports no size, so it never looks as if it had more lines.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    throw std::runtime_error("/proc/self/status holds no VmHWM");
}

// The program's files (column definitions, logs, reports) in a folder of the run's own.
void useProgramFolder(const QTemporaryDir& folder)
{
    const QString definitions = QStringLiteral("ColumnDefiniations.cfg");
    if (!QFile::copy(Module::folder() + QLatin1Char('/') + definitions, folder.filePath(definitions)))
        throw std::runtime_error("the column definitions beside the program cannot be copied");
    Module::setFolder(folder.path());
    initGlobalVariables();
}

void timeDialingDomain(const Options& options, ShownGrid& shown)
{
    useNetwork(options.folder, options.subscribers);
    connectTo(measuredServer);
    probeCapabilities();
    classRSV node = dialingDomainNode(dialingDomain);
    const QString database = databaseFile(options.folder, measuredServer);
    const QString translated = translatedStatement(database, node.strSQL().text);
    const QString builtinDatabase = builtinCollationCopy(options.folder, measuredServer);

    // Both ways list the same rows; these runs also bring the file into the page cache.
    const int gridRows = shown.fill(node);
    ShownGrid::settle();
    const int shellRows = int(runShell(database, translated, node.strSQL().values, false).count('\n'));
    out() << "Grid of the dialing domain " << dialingDomain << " on " << measuredServer << ": " << gridRows
          << " rows (shell: " << shellRows << ")" << Qt::endl;
    if (gridRows != shellRows || gridRows == 0)
        throw std::runtime_error("the grid and the shell list different rows");
    if (runShell(builtinDatabase, translated, node.strSQL().values, false).count('\n') != shellRows)
        throw std::runtime_error("the copy with the built-in collations lists other rows");

    Timings grid;
    Timings shell;
    Timings builtinShell;
    for (int i = 0; i < options.runs; ++i) {
        grid.milliseconds.append(timed([&] {
            connectTo(measuredServer);
            shown.fill(node);
        }));
        ShownGrid::settle();
        shell.milliseconds.append(timed([&] { runShell(database, translated, node.strSQL().values, true); }));
        builtinShell.milliseconds.append(
            timed([&] { runShell(builtinDatabase, translated, node.strSQL().values, true); }));
    }
    report(QStringLiteral("grid fill"), grid);
    report(QStringLiteral("sqlite3 shell"), shell);
    reportRatio(QStringLiteral("grid / shell"), grid, shell, timeTarget);
    reportBuiltinCollationLimit(QStringLiteral("grid"), grid, shell, builtinShell);
}

void measureFullDialingDomain(int subscribers, ShownGrid& shown)
{
    const QString folder = networkFolder(subscribers);
    useNetwork(folder, subscribers);
    connectTo(measuredServer);
    probeCapabilities();
    classRSV node = rootNode();
    QElapsedTimer timer;
    timer.start();
    const int rows = shown.fill(node);
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    const qint64 peakMiB = peakMemoryKiB() / 1024;
    out() << "Grid of the root node on " << measuredServer << " of a network of " << subscribers << ": " << rows
          << " rows in " << QString::number(milliseconds, 'f', 1) << " ms; peak memory (VmHWM) " << peakMiB
          << " MiB (target: under " << memoryTargetMiB << " MiB)" << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption memorySize(
        QStringLiteral("memory-size"),
        QStringLiteral("Subscribers of the network whose root node is listed for the peak memory."),
        QStringLiteral("subscribers"), QString::number(subscribersForAFullDialingDomain));
    parser.addOption(memorySize);
    return runReportingFailures([&] {
        const Options options = parseOptions(parser);
        QTemporaryDir programFolder;
        useProgramFolder(programFolder);
        ShownGrid shown;
        timeDialingDomain(options, shown);
        measureFullDialingDomain(parser.value(memorySize).toInt(), shown);
        return 0;
    });
}
