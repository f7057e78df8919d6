// bench_user_grid [--users <n>] [--runs <n>]
//
// Times the import control listing the users of one container of the test directory
// (10,000 users by default) into its user grid, shown on an offscreen window: from the
// click on the container until the last row is in and the columns are sized, with the
// count in the status bar every 50 rows and the window handling its events meanwhile.
// Against ldapsearch listing the same users with the same filter, scope, attributes and
// pages of 10, its output sent to /dev/null. The grid lists through the control's session,
// connected and bound already, while each ldapsearch starts its process, connects and
// binds: that start, timed on a container without users, is taken off ldapsearch's times
// for the limit that the grid is held to. Also reports the longest time the window went
// without handling its events during a listing, and how soon a listing stops when the
// control is hidden part-way.
#include "bench/BenchDirectory.h"
#include "bench/BenchmarkSupport.h"
#include "importcontrol/control/ControlState.h"
#include "importcontrol/control/adImport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <stdexcept>

namespace {

using namespace talvo;
using namespace talvo::bench;
using importcontrol::ImportController;

constexpr int importControlPageSize = 10;
constexpr int hiddenAfterRows = 1000;

QModelIndex benchNode(importcontrol::ContainerTree& tree)
{
    const QModelIndex root = tree.index(0, 0);
    for (int row = 0; row < tree.rowCount(root); ++row)
        if (tree.tag(tree.index(row, 0, root)).compare(QStringLiteral("GC://") + benchContainer, Qt::CaseInsensitive)
            == 0)
            return tree.index(row, 0, root);
    throw std::runtime_error("the test directory has no bench container");
}

// Clicks the container and waits for its listing to end; answers the longest time the
// window went without handling its events meanwhile, in milliseconds.
double listInGrid(ImportController& controller, const QModelIndex& container)
{
    QEventLoop loop;
    QObject::connect(&controller.listing(), &importcontrol::UserListing::listingEnded, &loop, &QEventLoop::quit);
    QElapsedTimer sinceLastTurn;
    qint64 longestPause = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, &loop, [&] {
        longestPause = qMax(longestPause, sinceLastTurn.nsecsElapsed());
        sinceLastTurn.restart();
    });
    sinceLastTurn.start();
    turns.start();
    controller.treeviewAD_NodeClick(container);
    loop.exec();
    return double(longestPause) / 1e6;
}

// ldapsearch's times less its start.
Timings lessStart(const Timings& ldapsearch, const Timings& start)
{
    Timings less;
    for (const double run : ldapsearch.milliseconds)
        less.milliseconds.append(run - start.median());
    return less;
}

int run(int users, int runs)
{
    // Made first, so that the registry ends pointing at the directory with the users.
    const BenchDirectoryFolder withoutUsers(0);
    const BenchDirectoryFolder folder(users);
    const directory::DirectorySettings& settings = folder.settings();

    importcontrol::adImport control;
    control.resize(1200, 800);
    control.show();
    ImportController& controller = control.controller();
    controller.tree().initADTreeview(QStringLiteral("talvo.test"), QStringLiteral("DC=talvo,DC=test"));
    const QModelIndex container = benchNode(controller.tree());
    // The window's first layout and painting are no part of a listing.
    QApplication::processEvents();

    const double longestPause = listInGrid(controller, container);
    const int listed = controller.grid().rowCount();
    out() << "Users of " << benchContainer << " in the grid: " << listed << Qt::endl;
    if (listed != users)
        throw std::runtime_error("the grid does not list every user");
    out() << QStringLiteral("Longest time without handling events: %1 ms").arg(longestPause, 0, 'f', 1) << Qt::endl;

    // Hidden part-way, the control stops its listing at its next check.
    const QMetaObject::Connection hiding =
        QObject::connect(&controller.grid(), &QAbstractItemModel::rowsInserted, &control, [&] {
            if (controller.grid().rowCount() == hiddenAfterRows)
                control.hide();
        });
    listInGrid(controller, container);
    out() << "Hidden after " << hiddenAfterRows << " rows, the listing stopped at " << controller.grid().rowCount()
          << " rows" << Qt::endl;
    QObject::disconnect(hiding);
    control.show();
    importcontrol::controlState().fStopFetch = false;

    const auto [grid, ldapsearch] =
        timedInTurns(runs, [&] { listInGrid(controller, container); },
                     [&] { listThroughLdapsearch(settings, importControlPageSize, true); });
    Timings ldapsearchStart;
    for (int turn = 0; turn < runs; ++turn)
        ldapsearchStart.milliseconds.append(
            timed([&] { listThroughLdapsearch(withoutUsers.settings(), importControlPageSize, true); }));
    const Timings ldapsearchListing = lessStart(ldapsearch, ldapsearchStart);
    report(QStringLiteral("user grid"), grid);
    report(QStringLiteral("ldapsearch"), ldapsearch);
    report(QStringLiteral("ldapsearch start"), ldapsearchStart);
    report(QStringLiteral("ldapsearch less start"), ldapsearchListing);
    reportRatio(QStringLiteral("grid / ldapsearch"), grid, ldapsearch);
    reportRatio(QStringLiteral("grid / ldap less start"), grid, ldapsearchListing, 2.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const DirectoryBenchOptions options = parseDirectoryBenchOptions(application);
    return runReportingFailures([&] { return run(options.users, options.runs); });
}
