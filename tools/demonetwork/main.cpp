// TalvoDemoNetwork <folder> [--size <subscribers>] [--if-missing | --replace]
//
// Lays out the demo network (or, with --size, a large one for measurements) in the
// folder and registers its servers on this computer. A folder that holds a network
// already is kept with --if-missing (and registered again where its registry entries are
// lost), made anew with --replace, else refused.
#include "platform/Failure.h"
#include "server/demo/DemoNetwork.h"
#include "server/demo/LargeNetwork.h"
#include "server/demo/SeedNetwork.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <sqlite3.h>

namespace {

using namespace talvo::server::demo;

enum ExitCode { Done = 0, Refused = 1, WrongUsage = 2 };

int wrongUsage(QCommandLineParser& parser, const QString& text)
{
    QTextStream(stderr) << text << "\n\n" << parser.helpText();
    return WrongUsage;
}

} // namespace

int main(int argc, char** argv)
{
    // The servers are written side by side; SQLite's memory statistics, which nothing
    // here reads, would make every allocation wait for the others.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lays out a network of embedded Talvo servers and registers it."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The folder the network is laid out in."));
    const QCommandLineOption size(
        QStringLiteral("size"), QStringLiteral("A large network of this many subscribers instead of the demo network."),
        QStringLiteral("subscribers"));
    const QCommandLineOption ifMissing(QStringLiteral("if-missing"),
                                       QStringLiteral("Keep a network that the folder holds already; register it again where its registry entries are lost."));
    const QCommandLineOption replace(QStringLiteral("replace"),
                                     QStringLiteral("Replace a network that the folder holds already."));
    parser.addOptions({size, ifMissing, replace});
    parser.process(application);

    if (parser.positionalArguments().size() != 1)
        return wrongUsage(parser, QStringLiteral("Name one folder."));
    if (parser.isSet(ifMissing) && parser.isSet(replace))
        return wrongUsage(parser, QStringLiteral("--if-missing and --replace exclude each other."));
    bool sizeIsNumber = true;
    const int subscribers = parser.isSet(size) ? parser.value(size).toInt(&sizeIsNumber) : 0;
    if (!sizeIsNumber || subscribers < 0)
        return wrongUsage(parser, QStringLiteral("--size takes a number of subscribers."));

    const QString folder = parser.positionalArguments().constFirst();
    const WhenPresent whenPresent = parser.isSet(ifMissing) ? WhenPresent::Keep
                                    : parser.isSet(replace) ? WhenPresent::Replace
                                                            : WhenPresent::Refuse;
    try {
        const NetworkPlan network = parser.isSet(size) ? largeNetwork(subscribers) : seedNetwork();
        switch (layOutNetwork(network, folder, whenPresent)) {
        case LayoutOutcome::Created:
            QTextStream(stdout) << "Laid out the network in " << folder << ".\n";
            break;
        case LayoutOutcome::Kept:
            QTextStream(stdout) << folder << " holds a network already; it is left as it is.\n";
            break;
        case LayoutOutcome::RegisteredAgain:
            QTextStream(stdout) << folder << " holds a network already; its lost registry entries are written again.\n";
            break;
        }
        return Done;
    } catch (const talvo::Failure& failure) {
        QTextStream(stderr) << failure.description() << "\n";
        if (whenPresent == WhenPresent::Refuse && holdsDemoNetwork(folder))
            QTextStream(stderr) << "Use --replace to make it anew, or --if-missing to keep it.\n";
        return Refused;
    }
}
