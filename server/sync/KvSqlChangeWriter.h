#pragma once

#include "server/ServerExport.h"
#include "server/sync/SyncOutcome.h"
#include "server/sync/TicketRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <functional>
#include <map>

namespace talvo::server {

class SqliteDatabase;

// The directory-synchronisation service of one embedded server. It takes on each new
// pending DirectorySyncTicket row, in the order the rows were written, with the next
// outcome a test scripted (else done at the first read, Result 0, "Success") and plays
// that outcome out over the reads of the ticket, never over time. Each completion is
// written to the server's SQLSYNC.TXT; a success links the subscribers that wait for
// their directory object and, when this computer's registry names a directory, marks
// their users' entries there as subscribers. Lives as long as the process.
class TALVO_SERVER_EXPORT KvSqlChangeWriter {
public:
    // Called with (done, total) before the first ticket and after each one.
    using Progress = std::function<void(int done, int total)>;

    // The writer of the named server (any case), made on first use.
    static KvSqlChangeWriter& forServer(const QString& serverName);

    // The outcomes of the next tickets written, in order.
    void scriptNext(const QList<SyncOutcome>& outcomes);

    // To be called before every statement a session runs outside a transaction, so that
    // the writer sees committed rows only. A statement that reads DirectorySyncTicket is
    // a read of each ticket it names, and fails when the ticket's outcome says so.
    void beforeStatement(SqliteDatabase& database, const QString& statement, const QList<QVariant>& values);

    // Plays every pending ticket's outcome out to its end at once, as one
    // synchronisation run. A ticket that never completes stays pending.
    void synchroniseAll(SqliteDatabase& database, const Progress& progress);

    // No script and no tickets taken on.
    void reset();

private:
    struct TrackedTicket {
        SyncOutcome outcome;
        int reads = 0;
        QList<TicketRow> hiddenRows;
        bool completed = false;
    };

    // Copied before a change and put back once the database took it, so that a failed
    // statement leaves the writer as it was.
    struct State {
        std::deque<SyncOutcome> script;
        std::map<QString, TrackedTicket> tickets;
    };

    // The lines of a section of SQLSYNC.TXT.
    using LogSection = QStringList;

    explicit KvSqlChangeWriter(QString serverName) : m_serverName(std::move(serverName)) {}

    // Forgets the tickets whose rows are gone and takes on the new pending ones.
    static void takeOnTickets(TicketRows& rows, State& state);
    // Applies the events of the ticket's outcome that are due by that read.
    static void playUntil(SqliteDatabase& database, const QString& ticket, TrackedTicket& tracked, int read,
                          QList<LogSection>& completions);
    static LogSection complete(SqliteDatabase& database, const QString& ticket, const SyncOutcome& outcome);
    void writeToLog(const QList<LogSection>& completions) const;

    QString m_serverName;
    State m_state;
};

} // namespace talvo::server
