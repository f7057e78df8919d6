/*
 * Opens and queries the import server's database. openTalvoDB reuses a connection already open to
 * the same server, or closes the connection and reopens it. The other functions take that open
 * connection and wrap their queries in a Routine step; a failed step gives a neutral result such
 * as false, an empty list or string, or no value. isLocalLocation has no routine of its own and
 * runs inside its caller's step. determineBridgeNetworking needs both the bridge schema and at
 * least one subscriber with a remote node.
 */
#include "importcontrol/database/ImportServerAccess.h"

#include "common/error/ErrorHandler.h"
#include "importcontrol/database/TalvoDbQueries.h"
#include "platform/database/ConnectionString.h"
#include "platform/database/DataTypes.h"

#include <algorithm>
#include <utility>

namespace talvo::importcontrol {
namespace {

// openTalvoDB completes this with the quoted server name as the data source.
const QString connectionPrefix = QStringLiteral(
    "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=TalvoDb;Data Source=");

// Bridge data came with schema 3.11.
constexpr std::pair<int, int> bridgeSchema{3, 11};

bool isOpenTo(const db::Connection& conn, const QString& serverName)
{
    // Server names are compared without case, so a connection open to SERVER1 also serves server1.
    return conn.state() == db::ObjectState::Open && conn.serverName().compare(serverName, Qt::CaseInsensitive) == 0;
}

bool hasBridgeSchema(const db::Connection& conn)
{
    // Only the first row of Servers is read.
    const db::Recordset rows =
        conn.execute(QStringLiteral("SELECT SchemaMajorVersion, SchemaMinorVersion FROM Servers"));
    if (rows.eof())
        return false;
    const QVariant major = rows.fields().item(QStringLiteral("SchemaMajorVersion")).value();
    const QVariant minor = rows.fields().item(QStringLiteral("SchemaMinorVersion")).value();
    // A null version part counts as an old schema.
    if (major.isNull() || minor.isNull())
        return false;
    // Pairs compare major first. A schema of 3.9 gives (3,9) < (3,11), so false; 4.0 gives (4,0),
    // so true.
    return std::pair{major.toInt(), minor.toInt()} >= bridgeSchema;
}

bool hasRemoteNodes(const db::Connection& conn)
{
    // Any one subscriber with a remote node id is enough.
    return !conn.execute(QStringLiteral("SELECT 1 FROM vw_Subscriber_Global WHERE RemoteNodeId IS NOT NULL")).eof();
}

} // namespace

bool openTalvoDB(db::Connection& conn, const QString& serverName)
{
    Routine routine(talvoDbTag("openTalvoDB"), ErrorForm::Bounded);
    // Checked first, so an empty name never reaches the connection string.
    if (serverName.isEmpty()) {
        routine.log().log(
            QStringLiteral("Talvo server not specified.  Set TalvoServer property before creating control."),
            LogLevel::Error, QStringLiteral("openTalvoDB"));
        return false;
    }
    // An open connection to the same server is reused without logging and without touching it.
    if (isOpenTo(conn, serverName))
        return true;

    // A server that cannot be reached is an answer, not an error of this routine.
    routine.setSpecialHandler([](const Failure& failure) { return failure.number() == db::ErrorNumber::Fail; });
    bool opened = false;
    routine.run([&] {
        // A connection in any state other than closed, including one open to another server, is
        // closed first. If closing fails, opened stays false and no connection is attempted.
        if (conn.state() != db::ObjectState::Closed && !routine.step([&] { conn.close(); }))
            return;
        const QString connectionString = connectionPrefix + db::quotedConnectionValue(serverName);
        routine.log().log(
            QStringLiteral("Connecting to: %1 using connection string: %2").arg(serverName, connectionString),
            LogLevel::Info, routine.tag());
        // opened takes the step's success.
        opened = routine.step([&] { conn.open(connectionString); });
    });
    return opened;
}

bool determineBridgeNetworking(const db::Connection& conn)
{
    Routine routine(talvoDbTag("determineBridgeNetworking"), ErrorForm::BoundedWithStep);
    bool bridgeNetworking = false;
    routine.run([&] {
        bool bridgeSchemaFound = false;
        // A failed schema read and an old schema both end here with false, before any subscriber
        // is queried.
        if (!routine.step([&] { bridgeSchemaFound = hasBridgeSchema(conn); }, 2) || !bridgeSchemaFound)
            return;
        // A failure here also leaves bridgeNetworking false.
        routine.step([&] { bridgeNetworking = hasRemoteNodes(conn); }, 4);
    });
    return bridgeNetworking;
}

TemplateList getTemplates(const db::Connection& conn)
{
    Routine routine(talvoDbTag("getTemplates"), ErrorForm::Bounded);
    TemplateList templates;
    // Templates are matched by exact, case-sensitive TextName against the entries collected so
    // far.
    const auto isListed = [&](const QString& textName) {
        return std::any_of(templates.cbegin(), templates.cend(),
                           [&](const auto& entry) { return entry.first == textName; });
    };
    routine.run([&] {
        routine.step([&] {
            db::Recordset rows =
                conn.execute(QStringLiteral("SELECT TextName, Alias, COSObjectId from vw_SubscriberTemplate"));
            for (; !rows.eof(); rows.moveNext()) {
                const db::Fields fields = rows.fields();
                const QString textName = fields.item(QStringLiteral("TextName")).value().toString();
                // The first template of a name wins, in the order the view returns rows. Later
                // ones with that name are logged and skipped.
                if (isListed(textName)) {
                    routine.log().log(QStringLiteral("A second subscriber template is named ") + textName
                                          + QStringLiteral("; only the first is offered."),
                                      LogLevel::Error, routine.tag());
                    continue;
                }
                // Each entry pairs the name with its Alias and its COSObjectId, both as text.
                templates.append({textName,
                                  {fields.item(QStringLiteral("Alias")).value().toString(),
                                   fields.item(QStringLiteral("COSObjectId")).value().toString()}});
            }
        });
    });
    return templates;
}

QString getServerFromSubscriberDirId(const QString& directoryId, const db::Connection& conn)
{
    Routine routine(QStringLiteral("getServerFromSubscriberDirId"), ErrorForm::Unbounded);
    QString homeServer;
    routine.run([&] {
        routine.step([&] {
            const db::Recordset rows = conn.execute(
                QStringLiteral("SELECT HomeServer FROM vw_Subscriber_Global INNER JOIN vw_Location_Global ON "
                               "vw_Subscriber_Global.LocationObjectId = vw_Location_Global.LocationObjectId "
                               "WHERE vw_Subscriber_Global.DirectoryId = ?"),
                {directoryId});
            // No matching subscriber, or a failed step, leaves the name empty.
            if (!rows.eof())
                homeServer = rows.fields().item(QStringLiteral("HomeServer")).value().toString();
        });
    });
    return homeServer;
}

std::optional<QString> getDialingDomain(const db::Connection& conn)
{
    Routine routine(QStringLiteral("getDialingDomain"), ErrorForm::Unbounded);
    std::optional<QString> dialingDomain;
    routine.run([&] {
        routine.step([&] {
            const db::Recordset rows =
                conn.execute(QStringLiteral("SELECT DialingDomainName FROM vw_Location WHERE Undeletable = 1"));
            // No undeletable location gives an empty string rather than no value. Only a failed
            // step leaves the optional empty, and verifyUniqueExtension stops on that.
            dialingDomain = rows.eof() ? QString()
                                       : rows.fields().item(QStringLiteral("DialingDomainName")).value().toString();
        });
    });
    return dialingDomain;
}

bool isLocalLocation(const QVariant& locationObjectId, const db::Connection& conn)
{
    // Looked up in vw_Location rather than vw_Location_Global. Any row with the id makes the
    // location local.
    return !conn.execute(QStringLiteral("SELECT 1 FROM vw_Location WHERE LocationObjectId = ?"), {locationObjectId})
                .eof();
}

} // namespace talvo::importcontrol
