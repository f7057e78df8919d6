/*
 * Holds per-server test controls in a process-wide map keyed by lower-case server name. These
 * cover login refusal, per-procedure settings under the catalog's normalized name, a journal of
 * accepted calls, an optional statement journal and a lock wait. Setters create a procedure's
 * entry on first use. Readers go through a const lookup that never creates one and treat a missing
 * entry as default behaviour.
 */
#include "server/procedures/ServerControls.h"

#include "server/procedures/ProcedureCatalog.h"

namespace talvo::server {

std::optional<QVariant> JournalEntry::sent(const QString& parameter) const
{
    // Unset is checked first because runProcedure also journals unset parameters with a Null
    // value, which the loop below would otherwise return as sent.
    if (unsetParameters.contains(parameter, Qt::CaseInsensitive))
        return std::nullopt;
    for (const db::ArgumentValue& argument : arguments)
        if (argument.name.compare(parameter, Qt::CaseInsensitive) == 0)
            return argument.value;
    return std::nullopt;
}

ServerControls& ServerControls::forServer(const QString& serverName)
{
    // References into a std::map stay valid as entries for other servers are added, so callers can
    // keep the reference forServer returns.
    static std::map<QString, ServerControls> servers;
    // Lower-cased, so "Main" and "MAIN" share one set of controls.
    return servers[serverName.toLower()];
}

void ServerControls::setLoginRefused(bool refused)
{
    m_loginRefused = refused;
}

bool ServerControls::loginRefused() const
{
    return m_loginRefused;
}

void ServerControls::setMissing(const QString& procedure, bool missing)
{
    controlsOf(procedure).missing = missing;
}

bool ServerControls::isMissing(const QString& procedure) const
{
    const ProcedureControls* controls = controlsOf(procedure);
    // A procedure that was never configured counts as present.
    return controls && controls->missing;
}

void ServerControls::setRaisesError(const QString& procedure, std::optional<int> errorNumber)
{
    controlsOf(procedure).raisedError = errorNumber;
}

std::optional<int> ServerControls::raisedError(const QString& procedure) const
{
    const ProcedureControls* controls = controlsOf(procedure);
    return controls ? controls->raisedError : std::nullopt;
}

void ServerControls::setSwitch(const QString& procedure, ProcedureSwitch which, bool on)
{
    // insert and erase change nothing when the switch is already in the wanted state.
    std::set<ProcedureSwitch>& switches = controlsOf(procedure).switches;
    if (on)
        switches.insert(which);
    else
        switches.erase(which);
}

bool ServerControls::isOn(const QString& procedure, ProcedureSwitch which) const
{
    const ProcedureControls* controls = controlsOf(procedure);
    return controls && controls->switches.count(which) > 0;
}

void ServerControls::record(JournalEntry entry)
{
    m_journal.append(std::move(entry));
}

void ServerControls::setStatementJournal(bool on)
{
    m_journalsStatements = on;
}

void ServerControls::recordStatement(const QString& statement)
{
    m_statements.append(statement);
}

void ServerControls::setLockWait(std::optional<std::chrono::milliseconds> wait)
{
    m_lockWait = wait;
}

// Assigning a fresh object clears everything, not only the journal: procedure settings, login
// refusal, the statement journal and its switch, and the lock wait.
void ServerControls::reset()
{
    *this = ServerControls();
}

const ServerControls::ProcedureControls* ServerControls::controlsOf(const QString& procedure) const
{
    // Uses the catalog's key, so "dbo.xp_regread" and "XP_REGREAD" read the same entry.
    const auto found = m_procedures.find(ProcedureCatalog::keyOf(procedure));
    return found == m_procedures.end() ? nullptr : &found->second;
}

ServerControls::ProcedureControls& ServerControls::controlsOf(const QString& procedure)
{
    // operator[] inserts a default entry on the first write for a procedure.
    return m_procedures[ProcedureCatalog::keyOf(procedure)];
}

} // namespace talvo::server
