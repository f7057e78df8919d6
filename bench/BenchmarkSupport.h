#pragma once

#include <QByteArray>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTextStream>
#include <QVariant>

#include <functional>
#include <optional>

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
Options parseOptions(QCommandLineParser& parser, int defaultSubscribers = 100000, int defaultRuns = 7);

// The default folder of a network of that size, beside the build's programs.
QString networkFolder(int subscribers);

// Lays the network out when the folder holds none (in a process of its own, so that
// this process keeps SQLite's settings as the suite has them), points the registry at
// it and makes its servers reachable through the database layer.
void useNetwork(const QString& folder, int subscribers);

// The SQLite file of a server of the network.
QString databaseFile(const QString& folder, const QString& server);

// A copy of a server's database whose columns use SQLite's built-in collations in place
// of the server's: NOCASE for TALVO_NOCASE and BINARY for TALVO_GUID (the server stores
// GUIDs in their canonical form), with the same rows and the same indexes, rebuilt for
// those collations. It is made beside the network, again whenever the database is newer.
// The limit of what the server's collations may cost is the statement on this copy.
QString builtinCollationCopy(const QString& folder, const QString& server);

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

void report(const QString& what, const Timings& timings);
// The ratio of the medians and of the best runs, against the target when there is one.
void reportRatio(const QString& what, const Timings& measured, const Timings& base,
                 std::optional<double> target = std::nullopt);

// The times of the statement on a copy with the built-in collations, and the ratios
// against them: of the shell with the server's collations against the target that the
// collations' cost must meet, and of what the benchmark measures, for its distance to it.
constexpr double collationCostTarget = 1.5;
void reportBuiltinCollationLimit(const QString& measuredWhat, const Timings& measured, const Timings& shell,
                                 const Timings& builtinShell);

// Runs the benchmark; a failure is printed and answers 1.
int runReportingFailures(const std::function<int()>& benchmark);

} // namespace talvo::bench
