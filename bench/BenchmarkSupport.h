#pragma once

#include <QByteArray>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTextStream>
#include <QVariant>

#include <functional>

// What the benchmarks share: a large demo network laid out once in a folder, the sqlite3
// shell running a statement as the embedded server would, and timings with their report.
namespace talvo::bench {

QTextStream& out();

struct Options {
    int subscribers = 100000;
    int runs = 7;
    QString folder; // the network's folder
};

// Adds --size, --runs and --folder to the parser, processes the command line and reads
// them. Options of the caller's own can be added to the parser beforehand.
Options parseOptions(QCommandLineParser& parser);

// The default folder of a network of that size, beside the build's programs.
QString networkFolder(int subscribers);

// Lays the network out when the folder holds none (in a process of its own, so that
// this process keeps SQLite's settings as the suite has them), points the registry at
// it and makes its servers reachable through the database layer.
void useNetwork(const QString& folder, int subscribers);

// The SQLite file of a server of the network.
QString databaseFile(const QString& folder, const QString& server);

// The statement as the embedded server runs it on that database.
QString translatedStatement(const QString& databaseFile, const QString& statement);

// Runs the translated statement in the sqlite3 shell with the server's functions loaded
// and the values bound to its "?" marks, the output sent to /dev/null or answered.
QByteArray runShell(const QString& databaseFile, const QString& translated, const QList<QVariant>& values,
                    bool discardOutput);

struct Timings {
    QList<double> milliseconds;
    double median() const;
    double best() const;
};

template <typename Run> double timed(Run&& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Times both ways the given number of times, taking turns, so that both meet the
// machine in the same state.
std::pair<Timings, Timings> timedInTurns(int runs, const std::function<void()>& first,
                                         const std::function<void()>& second);

void report(const char* what, const Timings& timings);
// The ratio of the medians and of the best runs, against the target.
void reportRatio(const char* what, const Timings& measured, const Timings& shell, double target);

// Runs the benchmark; a failure is printed and answers 1.
int runReportingFailures(const std::function<int()>& benchmark);

} // namespace talvo::bench
