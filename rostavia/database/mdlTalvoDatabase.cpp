/*
 * Opens and closes the connection to a server's TalvoDb and probes what the connected database
 * supports. openTalvoDB and openTalvoDBWithoutPicker both go through openIfClosed; only
 * openTalvoDB installs a handler that, on a Fail failure, logs it and asks the installed server
 * picker for another server, ending the process through endForWantOfServer on Cancel.
 * checkIfTalvoServer opens a test connection of its own and reports progress to an optional status
 * box. The bridge-networking and agency probes read the primary server's schema version from
 * Servers and TalvoSetupParameters.
 */
#include "rostavia/database/mdlTalvoDatabase.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/module/Module.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxService.h"
#include "platform/database/ConnectionString.h"
#include "platform/database/Recordset.h"
#include "rostavia/database/ProcessEnd.h"
#include "rostavia/database/ServerPicker.h"
#include "rostavia/startup/ProgramState.h"

#include <compare>
#include <optional>

namespace talvo::rostavia {
namespace {

const QString mainConnectionPrefix = QStringLiteral(
    "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=TalvoDb;Data Source=");
const QString testConnectionPrefix =
    QStringLiteral("Provider=SQLOLEDB.1;Password=;User ID=opsuser;Integrated Security=SSPI;Persist Security "
                   "Info=False;Initial Catalog=TalvoDb;Data Source=");

QString connectionString(const QString& prefix, const QString& serverName)
{
    return prefix + db::quotedConnectionValue(serverName);
}

bool isUnreachable(const Failure& failure)
{
    // Only Fail counts as unreachable; the handlers return false for every other failure and leave
    // it to the routine.
    return failure.number() == db::ErrorNumber::Fail;
}

// Opens a closed connection; false when it was not closed or the open left errors.
bool openIfClosed(db::Connection& conn, const QString& serverName)
{
    // A connection that is not closed is not reopened, so false also means this call opened
    // nothing.
    if (conn.state() != db::ObjectState::Closed)
        return false;
    conn.open(connectionString(mainConnectionPrefix, serverName));
    // The open can leave errors without raising; any error counts as not opened.
    return conn.errors().isEmpty();
}

// Opens the server the administrator picks instead; a failure goes to the caller.
bool openPickedServer(db::Connection& conn, QString& serverName)
{
    // Called only after openTalvoDB has checked that a picker is installed.
    const std::optional<QString> picked = serverPicker()();
    // Cancel does not return: endForWantOfServer ends the process.
    if (!picked)
        endForWantOfServer();
    // Closed first so openIfClosed will open it again; serverName changes only after the picker
    // gave a name.
    if (conn.state() == db::ObjectState::Open)
        conn.close();
    serverName = *picked;
    // The picked server is tried once; no further pick is offered from here.
    return openIfClosed(conn, serverName);
}

QString unreachableText(const QString& serverName, const QList<db::Error>& errors)
{
    // Example: the server name, a loaded text, then on a new line the first error's description
    // when there is one.
    QString text = serverName + myLoadString(1005);
    if (!errors.isEmpty())
        text += QStringLiteral("\r\n") + errors.first().description;
    return text;
}

struct SchemaVersion {
    int major = 0;
    int minor = 0;
    // The defaulted comparison takes major first, then minor: 3.11 is below 3.12 and 4.0 above it.
    friend auto operator<=>(const SchemaVersion&, const SchemaVersion&) = default;
};

// The schema version of the dialing domain's primary server as this database records
// it; none when the primary server or its row is missing.
std::optional<SchemaVersion> primaryServerSchemaVersion(const db::Connection& conn)
{
    db::Recordset rs;
    // The @PrimaryServer value in TalvoSetupParameters is matched against the Alias of a row in
    // Servers.
    rs.open(QStringLiteral("SELECT s.SchemaMajorVersion, s.SchemaMinorVersion FROM Servers s "
                           "JOIN TalvoSetupParameters p ON s.Alias = p.Value WHERE p.Name = '@PrimaryServer'"),
            conn);
    // No row when either the parameter or the matching server row is absent.
    if (rs.eof())
        return std::nullopt;
    const db::Fields fields = rs.fields();
    return SchemaVersion{fields.item(QStringLiteral("SchemaMajorVersion")).value().toInt(),
                         fields.item(QStringLiteral("SchemaMinorVersion")).value().toInt()};
}

bool primaryServerSchemaIsAtLeast(const db::Connection& conn, SchemaVersion required)
{
    const std::optional<SchemaVersion> version = primaryServerSchemaVersion(conn);
    // A missing version counts as too old.
    return version && *version >= required;
}

} // namespace

void endForWantOfServer()
{
    platform::MessageBoxRequest request;
    request.text = myLoadString(1106);
    request.title = Module::name();
    request.buttons = platform::MessageButtons::Ok;
    platform::MessageBoxService::ask(request);
    // Exits with the default code 1; ProcessEnd::now does not return, which [[noreturn]] requires.
    ProcessEnd::now();
}

bool openTalvoDB(db::Connection& conn, QString& serverName)
{
    const QString tag = QStringLiteral("[mdlTalvoDatabase]openTalvoDB");
    Routine routine(tag, ErrorForm::BoundedWithStep);
    bool opened = false;
    // For an unreachable server it logs, then with a picker installed tries the picked server and
    // reports the failure handled; without a picker it returns false.
    routine.setSpecialHandler([&](const Failure& failure) {
        if (!isUnreachable(failure))
            return false;
        routine.log().log(QStringLiteral("Error: SQL Server does not exist or access denied.  Server = ") + serverName,
                          LogLevel::Error, tag);
        if (!serverPicker())
            return false;
        // Replaces the false left by the failed step with the result of the second open.
        opened = openPickedServer(conn, serverName);
        return true;
    });
    routine.run([&] { routine.step([&] { opened = openIfClosed(conn, serverName); }); });
    return opened;
}

bool openTalvoDBWithoutPicker(db::Connection& conn, const QString& serverName)
{
    Routine routine(QStringLiteral("[mdlTalvoDatabase]openTalvoDBWithoutPicker"), ErrorForm::BoundedWithStep);
    bool opened = false;
    // No special handler here, so an unreachable server only gives false.
    routine.run([&] { routine.step([&] { opened = openIfClosed(conn, serverName); }); });
    return opened;
}

void closeTalvoDB()
{
    ProgramState& state = programState();
    // Each is closed only when open, so a second call does nothing more.
    if (state.rsSubscribers.state() == db::ObjectState::Open)
        state.rsSubscribers.close();
    if (state.connTalvo.state() == db::ObjectState::Open)
        state.connTalvo.close();
}

bool checkIfTalvoServer(const QString& serverName, const StatusBox& statusBox)
{
    Routine routine(QStringLiteral("[mdlTalvoDatabase]checkIfTalvoServer"), ErrorForm::BoundedWithStep);
    // A connection of its own, so connTalvo is not touched; declared before the handler, which
    // reads its errors.
    db::Connection test;
    routine.setSpecialHandler([&](const Failure& failure) {
        if (!isUnreachable(failure))
            return false;
        if (statusBox)
            statusBox(unreachableText(serverName, test.errors()));
        routine.omitExitLine();
        return true;
    });

    bool reachable = false;
    routine.run([&] {
        if (statusBox) {
            statusBox(myLoadString(1021) + serverName);
            // Events are pumped so the status text shows before the open blocks.
            platform::EventPump::pump();
        }
        // A failed step leaves reachable false.
        if (!routine.step([&] { test.open(connectionString(testConnectionPrefix, serverName)); }))
            return;
        // An open that left errors without raising also gives false, with no status message.
        reachable = test.errors().isEmpty();
        if (reachable && statusBox)
            statusBox(myLoadString(1073) + serverName);
    });
    return reachable;
}

bool determineViewsSupport(const db::Connection&)
{
    Routine routine(QStringLiteral("[mdlTalvoDatabase]determineViewsSupport"), ErrorForm::Bounded);
    return true;
}

bool determineBridgeNetworking(const db::Connection& conn)
{
    Routine routine(QStringLiteral("[mdlTalvoDatabase]determineBridgeNetworking"), ErrorForm::BoundedWithStep);
    bool bridged = false;
    routine.run([&] {
        bool schemaSupportsBridges = false;
        // The RemoteNodeId query runs only when the primary server's schema is 3.11 or later.
        routine.step([&] { schemaSupportsBridges = primaryServerSchemaIsAtLeast(conn, {3, 11}); });
        if (!schemaSupportsBridges)
            return;
        routine.step([&] {
            db::Recordset rs;
            rs.open(QStringLiteral("SELECT 1 FROM vw_Subscriber_Global WHERE RemoteNodeId IS NOT NULL"), conn);
            // One subscriber with a RemoteNodeId is enough.
            bridged = !rs.eof();
        });
    });
    return bridged;
}

bool determineTypeTenLocations(const db::Connection& conn)
{
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT COUNT(*) AS typeTen FROM GlobalLocation WHERE DestinationType = 10"), conn);
    // The eof check keeps an empty result from reading a field of no row.
    return !rs.eof() && rs.fields().item(QStringLiteral("typeTen")).value().toInt() > 0;
}

bool determineAgencySupport(const db::Connection& conn)
{
    // Schema 3.12 or later; a missing primary server row gives false.
    return primaryServerSchemaIsAtLeast(conn, {3, 12});
}

DirSyncOutcome waitforDirSync(const QString& ticket, const db::Connection& conn)
{
    return waitForDirectorySync(ticket, conn, QStringLiteral("[mdlTalvoDatabase]waitforDirSync"), Tracing::Untraced);
}

} // namespace talvo::rostavia
