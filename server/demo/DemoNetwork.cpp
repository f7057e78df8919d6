/*
 * Builds a demo network on disk from a NetworkPlan and registers it. layOutNetwork checks the
 * target folder, then keeps an existing network with the same servers, refuses, or builds a new
 * one in a temporary sibling folder. In a build, each server with a database gets its own SQLite
 * file, filled in one transaction by ServerDatabaseWriter through BatchedInserts, plus share and
 * sync-log files; a description file listing the servers is written last. Only after every server
 * is written is the temporary folder renamed into place and the network registered.
 */
#include "server/demo/DemoNetwork.h"

#include "platform/Failure.h"
#include "server/demo/BatchedInserts.h"
#include "server/demo/NetworkLayout.h"
#include "server/demo/NetworkPlan.h"
#include "server/demo/NetworkRegistry.h"
#include "server/demo/Recordings.h"
#include "server/demo/ServerDatabaseWriter.h"
#include "server/demo/ServerFiles.h"
#include "server/embedded/ServerDatabase.h"
#include "server/embedded/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace talvo::server::demo {
namespace {

[[noreturn]] void refuse(const QString& text)
{
    // Every refusal throws the same failure number, so callers can tell the cases apart only by
    // the text.
    throw Failure(unspecifiedFailureNumber, text);
}

void writeServer(const NetworkPlan& network, const ServerPlan& server, const NetworkLayout& layout)
{
    const QString databaseFile = layout.databaseFile(server.name);
    if (!QDir().mkpath(layout.serverFolder(server.name)))
        refuse(QStringLiteral("Cannot make the folder %1.").arg(layout.serverFolder(server.name)));
    createServerDatabase(databaseFile, server.name);

    // createServerDatabase has already made the file, so it is opened in Existing mode rather than
    // made again.
    SqliteDatabase database(databaseFile, SqliteDatabase::OpenMode::Existing);
    BatchedInserts rows(database);
    Recordings recordings;
    // All rows go into one transaction; flush must run before COMMIT because BatchedInserts does
    // not write gathered rows on destruction.
    database.executeScript(QStringLiteral("BEGIN"));
    ServerDatabaseWriter(network, server, rows, recordings).write();
    rows.flush();
    database.executeScript(QStringLiteral("COMMIT"));

    // Recordings gathered the stream paths while the greetings were written, and the share is made
    // from that list.
    writeShare(layout, server.name, recordings.streamPaths());
    if (server.name == network.onBoxServer)
        writeSyncLog(layout, server.name, server.directoryConnector);
}

// The description's line of each server: its name, dialing domain and whether it has a
// database.
QString serverLines(const NetworkPlan& network)
{
    QString text;
    // One tab-separated line per server in plan order; holdsServersOf compares a folder's
    // description against this exact text, so changing the format makes existing networks stop
    // matching.
    for (const ServerPlan& server : network.servers)
        text += QStringLiteral("%1\t%2\t%3\n")
                    .arg(server.name,
                         server.dialingDomain.isEmpty() ? QStringLiteral("(no dialing domain)") : server.dialingDomain,
                         server.hasDatabase ? QStringLiteral("database") : QStringLiteral("unreachable"));
    return text;
}

void writeDescription(const NetworkPlan& network, const NetworkLayout& layout)
{
    // The first line carries the subscriber count and is skipped in that comparison, which is why
    // a kept network may have a different number of subscribers.
    const QString text =
        QStringLiteral("Talvo demo network: %1 subscribers\n").arg(network.subscribers.size()) + serverLines(network);
    QFile file(layout.descriptionFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        refuse(QStringLiteral("Cannot write %1.").arg(file.fileName()));
}

// Servers are written side by side: each has a database of its own.
void writeServers(const NetworkPlan& network, const NetworkLayout& layout)
{
    QList<const ServerPlan*> servers;
    for (const ServerPlan& server : network.servers)
        if (server.hasDatabase)
            servers.append(&server);
    // One slot per server, indexed like servers, so each worker writes only the slots of the
    // indices it drew and no lock is needed.
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(servers.size()));
    std::atomic<qsizetype> next = 0;
    const auto work = [&] {
        // Each next++ hands out a distinct index atomically; a worker stops when it draws one past
        // the end.
        for (qsizetype i = next++; i < servers.size(); i = next++) {
            try {
                writeServer(network, *servers[i], layout);
            } catch (...) {
                failures[static_cast<std::size_t>(i)] = std::current_exception();
            }
        }
    };
    // hardware_concurrency may report 0, which the lower bound of the clamp raises to one thread.
    std::vector<std::thread> workers(
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, static_cast<std::size_t>(servers.size())));
    for (std::thread& worker : workers)
        worker = std::thread(work);
    for (std::thread& worker : workers)
        worker.join();
    // All workers are joined before anything is rethrown, and only the first failing server in
    // plan order is reported.
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

void writeNetwork(const NetworkPlan& network, const NetworkLayout& layout)
{
    writeServers(network, layout);
    writeDescription(network, layout);
}

bool isEmptyOrMissing(const QString& folder)
{
    // Hidden and system entries count too, so a folder holding only dotfiles is not empty; a
    // folder that does not exist also reports empty.
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Puts the built network in the folder's place; a network already there goes only once
// the new one can take its place.
void moveIntoPlace(QTemporaryDir& built, const QString& folder)
{
    // With auto-remove left on, this directory's destructor deletes the old network from its aside
    // path once the new one is in place.
    QTemporaryDir former(folder + QStringLiteral(".former-XXXXXX"));
    const bool replacing = QFileInfo::exists(folder);
    // The placeholder is removed first so that its name is free, then the old network is renamed
    // onto it.
    if (replacing && (!former.isValid() || !QDir().rmdir(former.path()) || !QDir().rename(folder, former.path())))
        refuse(QStringLiteral("Cannot move the network in %1 aside.").arg(folder));
    if (!QDir().rename(built.path(), folder)) {
        // The old network is renamed back before refusing.
        if (replacing)
            QDir().rename(former.path(), folder);
        refuse(QStringLiteral("Cannot move the new network into %1.").arg(folder));
    }
    // The built folder is now the network itself, so it must no longer be removed as a temporary
    // directory.
    built.setAutoRemove(false);
}

// True when the folder's network has the plan's servers; their number of subscribers
// may differ.
bool holdsServersOf(const NetworkPlan& network, const NetworkLayout& layout)
{
    QFile file(layout.descriptionFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString description = QString::fromUtf8(file.readAll());
    // section(..., 1) drops the first line, which holds the subscriber count, and compares the
    // remaining server lines.
    return description.section(QLatin1Char('\n'), 1) == serverLines(network);
}

// A network kept in its folder is registered again where its entries are lost or point
// elsewhere, so that the programs reach it.
LayoutOutcome keep(const NetworkPlan& network, const NetworkLayout& layout)
{
    if (!holdsServersOf(network, layout))
        refuse(QStringLiteral("%1 holds a demo network of other servers than the one asked for.").arg(layout.folder()));
    return repairNetworkRegistration(network, layout) ? LayoutOutcome::RegisteredAgain : LayoutOutcome::Kept;
}

} // namespace

bool holdsDemoNetwork(const QString& folder)
{
    return QFileInfo(NetworkLayout(folder).descriptionFile()).isFile();
}

LayoutOutcome layOutNetwork(const NetworkPlan& network, const QString& folder, WhenPresent whenPresent)
{
    // Cleaned and absolute so that the ".partial" and ".former" names sit beside the target rather
    // than inside it; for example, "nets/demo/" loses its trailing slash.
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    const QFileInfo targetInfo(target);
    // A dangling link counts too: exists() follows links and reports false for it, so isSymLink
    // catches it.
    if ((targetInfo.exists() || targetInfo.isSymLink()) && !targetInfo.isDir())
        refuse(QStringLiteral("%1 is no folder; a demo network needs a folder of its own.").arg(target));
    if (holdsDemoNetwork(target)) {
        if (whenPresent == WhenPresent::Keep)
            return keep(network, NetworkLayout(target));
        // Replace falls through and builds a new network, which moveIntoPlace swaps in for the old
        // one.
        if (whenPresent == WhenPresent::Refuse)
            refuse(QStringLiteral("%1 holds a demo network already.").arg(target));
    } else if (!isEmptyOrMissing(target)) {
        refuse(QStringLiteral("%1 holds other files; a demo network needs a folder of its own.").arg(target));
    }

    // The parent must exist, because the temporary folder is made beside the target.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        refuse(QStringLiteral("Cannot make the folder %1.").arg(QFileInfo(target).absolutePath()));
    QTemporaryDir built(target + QStringLiteral(".partial-XXXXXX"));
    if (!built.isValid())
        refuse(QStringLiteral("Cannot make a folder beside %1: %2").arg(target, built.errorString()));
    writeNetwork(network, NetworkLayout(built.path()));
    moveIntoPlace(built, target);
    // Registered only after the move, because the entries must name the final path.
    registerNetwork(network, NetworkLayout(target));
    return LayoutOutcome::Created;
}

} // namespace talvo::server::demo
