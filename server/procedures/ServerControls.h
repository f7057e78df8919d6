#pragma once

#include "platform/database/Driver.h"
#include "server/ServerExport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <map>
#include <optional>
#include <set>

namespace talvo::server {

// Behaviours a test can switch on for one procedure of one server.
enum class ProcedureSwitch {
    AnswersNoRow, // xp_regread: an answer without a row
    ReturnsNoResultSet, // sp_CreateSubscriber: no result set instead of the new subscriber's row
};

// A call a procedure accepted: its name as declared and every declared parameter in
// order, with the caller's value converted to the parameter's type, or Null when the
// caller left it unset; which ones were left unset is kept apart, so that a Null the
// caller sent reads differently from no value at all.
struct TALVO_SERVER_EXPORT JournalEntry {
    QString procedure;
    QList<db::ArgumentValue> arguments;
    QStringList unsetParameters;

    // What the caller sent for the declared parameter (any case), Null included; none
    // when it left the parameter unset or the procedure does not declare it.
    std::optional<QVariant> sent(const QString& parameter) const;
};

// How one embedded server misbehaves for tests, and what it was asked to do. Lives as
// long as the process; procedure names are compared as the catalog compares them.
class TALVO_SERVER_EXPORT ServerControls {
public:
    // The controls of the named server (any case), made on first use.
    static ServerControls& forServer(const QString& serverName);

    void setLoginRefused(bool refused);
    bool loginRefused() const;

    // A missing procedure is neither listed nor described nor callable.
    void setMissing(const QString& procedure, bool missing);
    bool isMissing(const QString& procedure) const;

    // The procedure fails with the server's error number N instead of working;
    // nullopt makes it work again.
    void setRaisesError(const QString& procedure, std::optional<int> errorNumber);
    std::optional<int> raisedError(const QString& procedure) const;

    void setSwitch(const QString& procedure, ProcedureSwitch which, bool on);
    bool isOn(const QString& procedure, ProcedureSwitch which) const;

    const QList<JournalEntry>& journal() const { return m_journal; }
    void record(JournalEntry entry);

    // The statements the server's database runs for the sessions opened while the
    // statement journal is on (those of procedures included), as SQLite runs them.
    void setStatementJournal(bool on);
    bool journalsStatements() const { return m_journalsStatements; }
    const QStringList& statementJournal() const { return m_statements; }
    void recordStatement(const QString& statement);

    // How long the sessions opened from now on wait for a lock that another session
    // holds; nullopt for the server's own wait.
    void setLockWait(std::optional<std::chrono::milliseconds> wait);
    std::optional<std::chrono::milliseconds> lockWait() const { return m_lockWait; }

    // A server that works and has an empty journal.
    void reset();

private:
    struct ProcedureControls {
        bool missing = false;
        std::optional<int> raisedError;
        std::set<ProcedureSwitch> switches;
    };

    const ProcedureControls* controlsOf(const QString& procedure) const;
    ProcedureControls& controlsOf(const QString& procedure);

    bool m_loginRefused = false;
    std::map<QString, ProcedureControls> m_procedures;
    QList<JournalEntry> m_journal;
    bool m_journalsStatements = false;
    QStringList m_statements;
    std::optional<std::chrono::milliseconds> m_lockWait;
};

} // namespace talvo::server
