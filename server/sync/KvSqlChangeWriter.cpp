/*
 * Plays scripted outcomes of directory-synchronisation tickets against an embedded server's
 * database. Both entry points, beforeStatement for a single read and synchroniseAll for a whole
 * run, copy the writer's state, take on new pending tickets, apply the events due and write to the
 * database inside one atomically call, then put the copy back and append each completed ticket to
 * SQLSYNC.TXT. Completion goes through complete, which marks the ticket row, links waiting
 * subscribers and records the directory user of the ticket's subscriber. One writer per server
 * name is kept for the life of the process.
 */
#include "server/sync/KvSqlChangeWriter.h"

#include "platform/Failure.h"
#include "platform/database/DataTypes.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/sync/DirectoryEntryWriter.h"
#include "server/sync/DirectoryLink.h"
#include "server/sync/SyncLog.h"
#include "server/sync/TicketRead.h"

#include <QSet>
#include <QtDebug>

#include <limits>
#include <memory>

namespace talvo::server {
namespace {

// A read "after" every event of any outcome.
constexpr int endOfOutcome = std::numeric_limits<int>::max();

QString resultLine(const SyncOutcome& outcome)
{
    // Gives, for example, "Result = 0 :Success", or "Result = 0 :" when the outcome has no result
    // text.
    return QStringLiteral("Result = %1 :%2").arg(outcome.result).arg(outcome.resultString.value_or(QString()));
}

} // namespace

KvSqlChangeWriter& KvSqlChangeWriter::forServer(const QString& serverName)
{
    // Held through unique_ptr so a returned reference stays valid while other servers' writers are
    // added; keyed in lower case, so Srv1 and SRV1 share one writer.
    static std::map<QString, std::unique_ptr<KvSqlChangeWriter>> writers;
    std::unique_ptr<KvSqlChangeWriter>& writer = writers[serverName.toLower()];
    if (!writer)
        writer.reset(new KvSqlChangeWriter(serverName));
    return *writer;
}

void KvSqlChangeWriter::scriptNext(const QList<SyncOutcome>& outcomes)
{
    m_state.script.insert(m_state.script.end(), outcomes.begin(), outcomes.end());
}

void KvSqlChangeWriter::beforeStatement(SqliteDatabase& database, const QString& statement,
                                        const QList<QVariant>& values)
{
    // A statement that names no ticket read leaves the writer untouched.
    const std::optional<QSet<QString>> named = ticketsReadBy(statement, values);
    if (!named)
        return;

    // Working on a copy means a throw from atomically leaves m_state as it was.
    State state = m_state;
    bool readFails = false;
    const QList<LogSection> completions = atomically(database, [&] {
        TicketRows rows(database);
        takeOnTickets(rows, state);
        QList<LogSection> done;
        for (auto& [ticket, tracked] : state.tickets) {
            if (!named->contains(ticket))
                continue;
            ++tracked.reads;
            playUntil(database, ticket, tracked, tracked.reads, done);
            // Example: failingRead 2 lets the first read pass and fails the second. The state and
            // log are still stored below before the throw, so the failed read stays counted.
            readFails = readFails || tracked.outcome.failingRead == tracked.reads;
        }
        return done;
    });
    m_state = std::move(state);
    writeToLog(completions);

    if (readFails)
        throw Failure(db::ErrorNumber::Fail,
                      QStringLiteral("The connection to the Talvo server %1 was broken.").arg(m_serverName));
}

void KvSqlChangeWriter::synchroniseAll(SqliteDatabase& database, const Progress& progress)
{
    State state = m_state;
    const QList<LogSection> completions = atomically(database, [&] {
        TicketRows rows(database);
        takeOnTickets(rows, state);
        QStringList pending;
        // The pending list is fixed before any playing, so the total passed to progress stays the
        // same for the whole run.
        for (const auto& [ticket, tracked] : state.tickets)
            if (!tracked.completed)
                pending.append(ticket);

        QList<LogSection> done;
        progress(0, int(pending.size()));
        for (qsizetype at = 0; at < pending.size(); ++at) {
            // Reading at endOfOutcome makes every event due at once; an outcome without
            // resultAtRead still never completes, and failingRead is not checked here.
            playUntil(database, pending[at], state.tickets.at(pending[at]), endOfOutcome, done);
            progress(int(at + 1), int(pending.size()));
        }
        return done;
    });
    m_state = std::move(state);
    writeToLog(completions);
}

void KvSqlChangeWriter::reset()
{
    m_state = State();
}

void KvSqlChangeWriter::takeOnTickets(TicketRows& rows, State& state)
{
    const QStringList written = rows.tickets();
    const QSet<QString> present(written.cbegin(), written.cend());
    // Tickets with hidden rows are kept though their rows are missing, since takeOnTickets itself
    // deleted those rows.
    std::erase_if(state.tickets, [&](const auto& entry) {
        return entry.second.hiddenRows.isEmpty() && !present.contains(entry.first);
    });

    for (const QString& ticket : rows.pendingTickets()) {
        // A ticket already tracked keeps its outcome; only a new ticket takes the next scripted
        // one, in the order pendingTickets gives.
        if (state.tickets.count(ticket))
            continue;
        TrackedTicket tracked;
        if (!state.script.empty()) {
            tracked.outcome = state.script.front();
            state.script.pop_front();
        }
        if (tracked.outcome.duplicated)
            rows.insertDuplicate(ticket);
        // Rows are hidden only when visibleFromRead is above 1, since with 1 they would come back
        // at the first read anyway. For appearsAtRead(3) the rows are hidden for reads 1 and 2 and
        // restored at read 3.
        if (tracked.outcome.visibleFromRead > 1) {
            tracked.hiddenRows = rows.rowsOf(ticket);
            rows.deleteRowsOf(ticket);
        }
        state.tickets.emplace(ticket, std::move(tracked));
    }
}

void KvSqlChangeWriter::playUntil(SqliteDatabase& database, const QString& ticket, TrackedTicket& tracked, int read,
                                  QList<LogSection>& completions)
{
    const SyncOutcome& outcome = tracked.outcome;
    TicketRows rows(database);
    // Rows are put back before completion is checked, so a ticket that appears and completes at
    // the same read has its row to complete.
    if (!tracked.hiddenRows.isEmpty() && read >= outcome.visibleFromRead) {
        for (const TicketRow& row : tracked.hiddenRows)
            rows.insert(row);
        tracked.hiddenRows.clear();
    }
    if (!tracked.completed && outcome.resultAtRead && read >= *outcome.resultAtRead) {
        completions.append(complete(database, ticket, outcome));
        tracked.completed = true;
    }
    // Deletion runs after completion and again on every later read; for vanishesBeforeRead(2) the
    // first read sees the row and the second finds it gone.
    if (outcome.deletedBeforeRead && read >= *outcome.deletedBeforeRead)
        rows.deleteRowsOf(ticket);
}

KvSqlChangeWriter::LogSection KvSqlChangeWriter::complete(SqliteDatabase& database, const QString& ticket,
                                                          const SyncOutcome& outcome)
{
    TicketRows(database).complete(ticket, outcome.result, outcome.resultString);
    // Taken before the result test, so a failed ticket also forgets its subscriber.
    const std::optional<QString> changedSubscriber = takeTicketSubscriber(ticket);
    LogSection section{QStringLiteral("Ticket = %1").arg(ticket), resultLine(outcome)};
    if (outcome.result != 0)
        return section;
    // Read once per completion; without a configured directory, subscribers are still linked, only
    // not marked.
    std::optional<DirectoryEntryWriter> directory = DirectoryEntryWriter::configured();
    for (const UnlinkedSubscriber& subscriber : unlinkedSubscribers(database)) {
        if (!outcome.linksDirectory) {
            section.append(QStringLiteral("Subscriber %1: no directory object found").arg(subscriber.alias));
            continue;
        }
        const QString directoryId = linkToDirectory(database, subscriber);
        section.append(QStringLiteral("Subscriber %1: linked to directory object %2").arg(subscriber.alias, directoryId));
        if (directory)
            section.append(directory->markSubscriber(database, subscriber, directoryId));
    }
    // Comes after linking, so a DirectoryId the subscriber has just been given is the one
    // recorded.
    if (changedSubscriber)
        writeDirectoryUser(database, *changedSubscriber);
    return section;
}

void KvSqlChangeWriter::writeToLog(const QList<LogSection>& completions) const
{
    // A server without a folder of its own keeps no log.
    const std::optional<SyncLog> log = SyncLog::ofServer(m_serverName);
    if (!log)
        return;
    for (const LogSection& section : completions)
        if (!log->appendSection(QStringLiteral("KvSqlChangeWriter"), section))
            qWarning("KvSqlChangeWriter: cannot write %s", qUtf8Printable(log->path()));
}

} // namespace talvo::server
