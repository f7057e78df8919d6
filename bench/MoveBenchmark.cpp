// bench_move [--size <subscribers>] [--runs <n>] [--folder <folder>]
//
// Moves subscribers (100 unless --size says otherwise) from TALVO1 to TALVO2 of the demo
// network, each one a copy of the demo's fullest subscriber (recordings, alternate
// extensions, changed keys, greetings, transfer and notification settings, a private
// list), through the move engine, and replays the statements that this made both
// servers' databases run, taken from their statement journals, through the sqlite3
// shell on copies of the databases as they were before the move; the replay also runs on
// copies with SQLite's built-in collations, the limit of what the server's collations
// cost. The time is the engine's run without the directory-synchronisation wait: the
// stand-in's change writer answers each ticket at its first read, so the wait reads
// once and never sleeps. Each run starts from a network laid out anew. The move and the
// replay make the same commits: on a disk their syncs weigh on both alike, so a folder
// in memory (--folder /dev/shm/...) shows the work itself apart.
#include "bench/BenchmarkSupport.h"
#include "common/error/ErrorHandler.h"
#include "objectcontrol/interface/ControlGlobals.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/move/MoveEngine.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/wizard/SourceObjectReader.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "platform/Clock.h"
#include "server/demo/DemoIds.h"
#include "server/demo/DemoNetwork.h"
#include "server/demo/NetworkLayout.h"
#include "server/demo/SeedNetwork.h"
#include "server/embedded/EmbeddedDriver.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/ServerControls.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

using namespace talvo;
using namespace talvo::objectcontrol;
using server::demo::ObjectKind;

const QString source = QStringLiteral("TALVO1");
const QString destination = QStringLiteral("TALVO2");
const QString model = QStringLiteral("asmith");

QString aliasOf(int i)
{
    return QStringLiteral("mover%1").arg(i + 1, 3, 10, QLatin1Char('0'));
}

// The demo network with that many copies of its fullest subscriber on the source.
server::demo::NetworkPlan moveNetwork(int subscribers)
{
    server::demo::NetworkPlan network = server::demo::seedNetwork();
    const auto subscriber = std::find_if(network.subscribers.cbegin(), network.subscribers.cend(),
                                         [](const auto& plan) { return plan.alias == model; });
    const auto list = std::find_if(network.privateLists.cbegin(), network.privateLists.cend(),
                                   [](const auto& plan) { return plan.owner == model; });
    if (subscriber == network.subscribers.cend() || list == network.privateLists.cend())
        throw std::runtime_error("the demo network has no subscriber to copy");
    const server::demo::SubscriberPlan original = *subscriber;
    const server::demo::PrivateListPlan originalList = *list;
    for (int i = 0; i < subscribers; ++i) {
        server::demo::SubscriberPlan copy = original;
        copy.alias = aliasOf(i);
        copy.displayName = QStringLiteral("Mover %1").arg(i + 1);
        copy.extension = QString::number(7000 + i);
        copy.alternateExtensions = {QString::number(8000 + 2 * i), QString::number(8001 + 2 * i)};
        network.subscribers.append(copy);
        server::demo::PrivateListPlan copiedList = originalList;
        copiedList.owner = copy.alias;
        network.privateLists.append(copiedList);
    }
    return network;
}

// Counts the waits that sleep: none is allowed in the time measured.
class SleeplessClock final : public platform::Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void sleep(int milliseconds) override { slept += milliseconds; }
    qint64 slept = 0;
};

class NoProgress final : public ProgressReporter {
public:
    void updateStatus(const QString&, bool, std::optional<int>) override { }
};

// The run over the subscribers, read from the source as the move's start reads them,
// with the destination and its decisions.
void prepare(WizardRun& run, int subscribers)
{
    using K = WizardKeys;
    if (!openTalvoDB(run.sourceConnection, source) || !openTalvoDB(run.destinationConnection, destination))
        throw std::runtime_error("the servers cannot be reached");
    Routine routine(QStringLiteral("[bench_move]prepare"), ErrorForm::Unbounded, Tracing::Untraced);
    SourceObjectReader reader(routine, run.sourceConnection, source, true);
    QString dialingDomain;
    run.objectRecords = QList<WizardContext>(subscribers);
    for (int i = 0; i < subscribers; ++i) {
        const QString alias = aliasOf(i);
        if (!reader.read({server::demo::objectId(source, ObjectKind::Subscriber, alias), MarroTVC::objecttypeSubscriber,
                          server::demo::directoryId(source, ObjectKind::Subscriber, alias)},
                         run.objectRecords[i], dialingDomain))
            throw std::runtime_error("a subscriber to move is missing");
    }
    const auto onDestination = [](ObjectKind kind, const char* alias) {
        return server::demo::objectId(destination, kind, QLatin1String(alias));
    };
    WizardContext& context = run.context;
    context.set(K::SourceSystem, source);
    context.set(K::DestinationSystem, destination);
    context.set(K::DestinationSystemLocationObjectID, onDestination(ObjectKind::Location, "default"));
    // Decisions as the pages file them: name, object id, object type, action, conversation.
    const classTVC toHelpDesk{QStringLiteral("Help Desk"), onDestination(ObjectKind::CallHandler, "helpdeskch"),
                              MarroTVC::objecttypeCallHandler, MarroTVC::actionSendCallerTo,
                              QStringLiteral("PHTransfer")};
    context.set(K::DestinationSystem_CallerInput, toHelpDesk);
    context.set(K::DestinationSystem_AfterMessage,
                classTVC{{}, {}, MarroTVC::objecttypeNull, MarroTVC::actionTakeMessage, {}});
    context.set(K::DestinationSystem_AfterGreeting, toHelpDesk);
    context.set(K::DestinationSystem_SubscriberExit,
                classTVC{{}, {}, MarroTVC::objecttypeNull, MarroTVC::actionHangup, {}});
    context.set(K::DestinationSystem_COS,
                classTVC{QStringLiteral("Default Subscriber"),
                         onDestination(ObjectKind::ClassOfService, "defaultsubscriber"),
                         MarroTVC::objecttypeCOS,
                         MarroTVC::actionUseExistingCOS,
                         {}});
    context.set(K::DestinationSystem_Schedule,
                classTVC{QStringLiteral("Weekdays"),
                         onDestination(ObjectKind::Schedule, "Weekdays"),
                         MarroTVC::objecttypeSchedule,
                         MarroTVC::actionUseExistingSchedule,
                         {}});
}

// The source half of the move as the server's own procedure does it: the delete
// engine's hand-over of what the subscriber owned is not part of this figure.
QString removeFromSource(WizardRun& run, ProgressReporter&, const RemovalHooks& hooks)
{
    run.sourceConnection.beginTrans();
    hooks.beforeSteps();
    db::Command command = procedureCommand(run.sourceConnection, QStringLiteral("sp_DeleteSubscriber"));
    command.parameters().item(QStringLiteral("@SubscriberObjectId")).setValue(run.context.value(WizardKeys::ObjectId));
    command.execute();
    hooks.afterRemoval();
    run.sourceConnection.commitTrans();
    return {};
}

// A copy of the server's database as it is now, in the same layout below the folder.
void copyDatabase(const QString& from, const QString& to, const QString& server)
{
    const QString original = server::demo::NetworkLayout(from).databaseFile(server);
    {
        server::SqliteDatabase database(original, server::SqliteDatabase::OpenMode::Existing);
        database.executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    const QString copy = server::demo::NetworkLayout(to).databaseFile(server);
    if (!QDir().mkpath(QFileInfo(copy).absolutePath()) || (QFile::exists(copy) && !QFile::remove(copy))
        || !QFile::copy(original, copy))
        throw std::runtime_error(("the database cannot be copied to " + copy).toStdString());
}

struct RunTimes {
    double move = 0;
    double replay = 0;
    double builtinReplay = 0;
    qsizetype statements = 0;
};

// The subscribers the replay left on a copy of the destination.
int moversOn(const QString& databaseFile)
{
    return bench::runShell(databaseFile, QStringLiteral("SELECT COUNT(*) FROM Subscriber WHERE Alias LIKE 'mover%'"),
                           {}, false)
        .trimmed()
        .toInt();
}

// The shell's time for the statements on the database, less its time for none: the
// move's connections were open, the server's functions loaded, before its time began.
double replayTime(const QString& databaseFile, const QString& statements)
{
    const double start = bench::timed([&] { bench::runShell(databaseFile, QStringLiteral("SELECT 1"), {}, true); });
    return bench::timed([&] { bench::runShell(databaseFile, statements, {}, true); }) - start;
}

RunTimes timeOneRun(const bench::Options& options)
{
    const QString network = options.folder + QStringLiteral("/network");
    const QString before = options.folder + QStringLiteral("/before");
    server::demo::layOutNetwork(moveNetwork(options.subscribers), network, server::demo::WhenPresent::Replace);
    QStringList builtinCopies;
    for (const QString& server : {source, destination}) {
        copyDatabase(network, before, server);
        builtinCopies.append(bench::builtinCollationCopy(before, server));
        // The sessions opened from now on journal their statements.
        server::ServerControls::forServer(server).setStatementJournal(true);
    }

    WizardRun run(MarroTVC::actionmove, true);
    prepare(run, options.subscribers);
    // The journals start with the move: the reads of the subscribers before it are no
    // part of the time measured, so the replay leaves them out too.
    for (const QString& server : {source, destination}) {
        server::ServerControls::forServer(server).reset();
        server::ServerControls::forServer(server).setStatementJournal(true);
    }
    SleeplessClock clock;
    platform::Clock::install(&clock);
    NoProgress progress;
    MoveEngine engine(&removeFromSource);
    RunTimes times;
    times.move = bench::timed([&] { engine.processObjects(run, progress); });
    platform::Clock::install(nullptr);
    if (clock.slept != 0)
        throw std::runtime_error("the directory-synchronisation wait slept");
    if (!run.failedObjects.isEmpty())
        throw std::runtime_error(("a subscriber was not moved: " + run.failedObjects.first()).toStdString());

    for (int i = 0; i < 2; ++i) {
        const QString server = i == 0 ? source : destination;
        const QStringList journal = server::ServerControls::forServer(server).statementJournal();
        const QString statements = journal.join(QStringLiteral(";\n"));
        const QString copy = server::demo::NetworkLayout(before).databaseFile(server);
        const QString builtinCopy = builtinCopies.at(i);
        times.statements += journal.size();
        times.replay += replayTime(copy, statements);
        times.builtinReplay += replayTime(builtinCopy, statements);
        server::ServerControls::forServer(server).reset();
    }
    // The replay did what the move did.
    const QString replayedDestination = server::demo::NetworkLayout(before).databaseFile(destination);
    if (moversOn(replayedDestination) != options.subscribers || moversOn(builtinCopies.last()) != options.subscribers)
        throw std::runtime_error("the replay did not move the subscribers");
    return times;
}

int run(const bench::Options& options)
{
    qputenv("TALVO_REGISTRY_ROOT", QFile::encodeName(options.folder + QStringLiteral("/registry")));
    server::registerEmbeddedDriver();
    initGlobalVariables();
    bench::Timings move;
    bench::Timings replay;
    bench::Timings builtinReplay;
    const double perSubscriber = options.subscribers;
    qsizetype statements = 0;
    for (int i = 0; i < options.runs; ++i) {
        const RunTimes times = timeOneRun(options);
        statements = times.statements;
        move.milliseconds.append(times.move / perSubscriber);
        replay.milliseconds.append(times.replay / perSubscriber);
        builtinReplay.milliseconds.append(times.builtinReplay / perSubscriber);
    }
    bench::out() << "Move of " << options.subscribers << " subscribers from " << source << " to " << destination << ", "
                 << statements << " statements replayed; per subscriber:" << Qt::endl;
    bench::report(QStringLiteral("move engine"), move);
    bench::report(QStringLiteral("sqlite3 shell replay"), replay);
    bench::reportRatio(QStringLiteral("engine / replay"), move, replay, 3.0);
    bench::reportBuiltinCollationLimit(QStringLiteral("engine"), move, replay, builtinReplay);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    return bench::runReportingFailures([&] {
        bench::Options options = bench::parseOptions(parser, 100, 3);
        if (!parser.isSet(QStringLiteral("folder")))
            options.folder = QDir::cleanPath(QCoreApplication::applicationDirPath()
                                             + QStringLiteral("/../bench-move-%1").arg(options.subscribers));
        return run(options);
    });
}
