/*
 * Builds the network tree level by level from read-only queries on the connected server's
 * database. build() clears the tree and starts the chain: dialing domains call addTalvoServers,
 * and servers call addDeliveryLocations or addAgencies by the view mode. Each node carries a
 * classRSV tag, and setNodesSQLString turns that tag into its subscriber conditions and statement.
 * Each level runs under its own Routine, so a failure logs and ends only that level, not its
 * caller. The builder shares programState() with the rest of the program and records the connected
 * server's node key as it passes.
 */
#include "rostavia/mainwindow/NetworkTreeBuilder.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "platform/database/Recordset.h"
#include "rostavia/database/SubscriberQuery.h"
#include "rostavia/startup/ProgramState.h"

#include <optional>

namespace talvo::rostavia {
namespace {

// String numbers handed to myLoadString for the search node's caption and the blank home server
// warning.
constexpr int searchResultsText = 1001;
constexpr int blankHomeServerText = 1074;

// The destination type that locationLabel extends with the bridge's remote node id.
constexpr qint32 bridgeDestination = 7;

// Node keys that the tree finds again: the root, and the one search-results node reused by every
// search.
const QString rootKey = QStringLiteral("nodeGlobal");
const QString searchResultsKey = QStringLiteral("nodeSearchResults");

// Condition keys in a tag's dictionary; addSearchResult replaces a condition under the same key,
// so the level kinds share keys with the search.
const QString homeServerKey = QStringLiteral("HomeServer");
const QString dialingDomainKey = QStringLiteral("DialingDomainName");
const QString locationKey = QStringLiteral("LocationObjectId");
const QString agencyAdminKey = QStringLiteral("CosObjectId1");
const QString agencyClientKey = QStringLiteral("CosObjectId2");

// Image names that treeImage in NetworkTreeModel.cpp maps to icons; a name it does not know shows
// no icon.
const QString worldImage = QStringLiteral("imgSmallWorld");
const QString dialingDomainImage = QStringLiteral("imgSmallDialingDomain");
const QString serverImage = QStringLiteral("imgSmallServer");
const QString connectedServerImage = QStringLiteral("imgConnectedServer");
const QString searchImage = QStringLiteral("imgSmallSearch");
const QString locationImage = QStringLiteral("imgDeliveryLocation");
const QString agencyImage = QStringLiteral("imgAgency");

// Step numbers of a level, in the order the steps run.
constexpr int serverStep = 1;
// openStep, readStep and nextStep are used by forEachRow, addStep by addUnlessKeyTaken.
constexpr int openStep = 2;
constexpr int readStep = 3;
constexpr int addStep = 4;
constexpr int nextStep = 5;

// The comparison ignores case, so "srv1" matches a connected server named "SRV1".
bool isConnectedServer(const QString& server)
{
    return server.compare(programState().strCurrentServer, Qt::CaseInsensitive) == 0;
}

// The cursor is client-side, forward-only and read-only; the query's values go with the statement
// as bound values and never become part of its text.
db::Recordset openReadOnly(const BoundSql& query)
{
    db::Recordset rows;
    rows.setCursorLocation(db::CursorLocation::Client);
    rows.open(query.text, programState().connTalvo, db::CursorType::ForwardOnly, db::LockType::ReadOnly, query.values);
    return rows;
}

// The field is looked up by name, so every reader needs its query to select that column.
QVariant valueOf(const db::Recordset& rows, const QString& field)
{
    return rows.fields().item(field).value();
}

// Null reads as the empty text.
QString textOf(const db::Recordset& rows, const QString& field)
{
    return valueOf(rows, field).toString();
}

// Hands every row of the query, as read by read(), to use(). A query that cannot be
// opened or a row that cannot be read ends the level; the routine logs why.
template <typename Row, typename Read, typename Use>
void forEachRow(Routine& routine, const BoundSql& query, Read read, Use use)
{
    // The cursor lives outside the steps so that each step works on the same rows.
    db::Recordset rows;
    if (!routine.step([&] { rows = openReadOnly(query); }, openStep))
        return;
    for (;;) {
        // The row stays empty once the cursor is at its end, and that ends the loop the same way a
        // failed read does.
        std::optional<Row> row;
        const auto readCurrent = [&] {
            if (!rows.eof())
                row = read(rows);
        };
        if (!routine.step(readCurrent, readStep) || !row)
            return;
        // use() runs outside any step; a return inside it ends that row only, and the loop goes on
        // to the next.
        use(*row);
        if (!routine.step([&] { rows.moveNext(); }, nextStep))
            return;
    }
}

void logWarning(const Routine& routine, const QString& text)
{
    routine.log().log(text, LogLevel::Warning, routine.tag());
}

// Adds the node unless its key is taken; the row is then left out with a warning, so
// that no row takes over another's node.
QModelIndex addUnlessKeyTaken(NetworkTreeModel& tree, Routine& routine, const QModelIndex& parent, const QString& key,
                              const QString& text, const QString& image, const std::shared_ptr<classRSV>& tag)
{
    // The check goes through findNode, so a key that differs only in case counts as taken too.
    if (tree.findNode(key).isValid()) {
        logWarning(routine, QStringLiteral("The key ") + key + QStringLiteral(" is in the tree already; ") + text
                                + QStringLiteral(" is left out."));
        return {};
    }
    QModelIndex node;
    // A failed add leaves the index invalid, and the callers then skip setNodesSQLString for the
    // row.
    routine.step([&] { node = tree.add(parent, key, text, image, tag); }, addStep);
    return node;
}

QString byViewsSupport(const QString& view, const QString& table)
{
    // fViewsSupported chooses between the views and the base tables for every level query.
    return programState().fViewsSupported ? view : table;
}

struct DialingDomainRow {
    QString dialingDomainName;
    QString homeServer;
};

// DISTINCT over the name and the home server gives one row per server of a dialing domain, plus
// one row per lone server whose name is empty.
BoundSql dialingDomainsQuery()
{
    return {QStringLiteral("SELECT DISTINCT DialingDomainName, HomeServer ")
                + byViewsSupport(QStringLiteral("FROM vw_Location_Global "), QStringLiteral("From GlobalLocation "))
                + QStringLiteral("WHERE (((Undeletable) = 1)) GROUP BY DialingDomainName, HomeServer "
                                 "ORDER BY DialingDomainName"),
            {}};
}

// Missing names come back as empty text; addDialingDomains reads an empty dialing domain name as a
// lone server.
DialingDomainRow readDialingDomainRow(const db::Recordset& rows)
{
    return {textOf(rows, QStringLiteral("DialingDomainName")), textOf(rows, QStringLiteral("HomeServer"))};
}

struct ServerRow {
    QString homeServer;
    QString textName;
};

// A lone server's node asks for the server itself, a dialing domain's for its servers.
BoundSql serversQuery(const classRSV& dialingDomain)
{
    // For a lone server, strDialingDomain holds the server's name, so the same bound value fits
    // either WHERE clause.
    return {QStringLiteral("SELECT DISTINCT Homeserver, TextName, DirectoryId ")
                + byViewsSupport(QStringLiteral("FROM vw_Location_Global "), QStringLiteral("FROM GlobalLocation "))
                + (dialingDomain.fIsland() ? QStringLiteral("WHERE HomeServer=?")
                                           : QStringLiteral("WHERE DialingDomainName=?"))
                + QStringLiteral(" ORDER BY Homeserver"),
            {dialingDomain.strDialingDomain()}};
}

ServerRow readServerRow(const db::Recordset& rows)
{
    return {textOf(rows, QStringLiteral("Homeserver")), textOf(rows, QStringLiteral("TextName"))};
}

struct LocationRow {
    QString locationObjectId;
    QString alias;
    QString dtmfAccessId;
    QString textName;
    std::optional<qint32> destinationType; // none for the primary location
    std::optional<QString> remoteNodeId;   // only where the query carries it
};

// The views carry the bridge's node serial number; the base tables do not.
bool locationsCarryRemoteNode()
{
    // The same test chooses both the query's column list and the reader, so the two always agree
    // on RemoteNodeId.
    const ProgramState& state = programState();
    return state.fViewsSupported && state.fBridgeNetworking;
}

// SMTP locations are never shown; the primary location sorts first.
BoundSql locationsQuery(const QString& server)
{
    // The views already carry DtmfAccessId; the base tables join it in and keep only each
    // location's primary id.
    if (programState().fViewsSupported)
        return {
            QStringLiteral("SELECT LocationObjectId, Alias, DtmfAccessId, TextName, DirectoryId, DialingDomainName, "
                           "HomeServer, DestinationType")
                + (locationsCarryRemoteNode() ? QStringLiteral(", RemoteNodeId") : QString())
                + QStringLiteral(" FROM vw_Location_Global WHERE HomeServer = ? AND (DestinationType IS NULL OR "
                                 "DestinationType NOT IN (2)) ORDER BY DestinationType, TextName"),
            {server}};
    return {QStringLiteral("SELECT l.LocationObjectId, l.Alias, d.DtmfAccessId, l.TextName, l.DirectoryId, "
                           "l.DialingDomainName, l.HomeServer, l.DestinationType FROM GlobalLocation l INNER JOIN "
                           "DtmfAccessId d ON l.LocationObjectId = d.ParentObjectId WHERE l.HomeServer = ? AND "
                           "(l.DestinationType IS NULL OR l.DestinationType NOT IN (2)) AND d.IsPrimaryId = 1 "
                           "ORDER BY l.DestinationType, l.TextName"),
            {server}};
}

LocationRow readLocationRow(const db::Recordset& rows, bool withRemoteNode)
{
    // destinationType and remoteNodeId start empty and are filled below only where the row has
    // them.
    LocationRow row{textOf(rows, QStringLiteral("LocationObjectId")),
                    textOf(rows, QStringLiteral("Alias")),
                    textOf(rows, QStringLiteral("DtmfAccessId")),
                    textOf(rows, QStringLiteral("TextName")),
                    std::nullopt,
                    std::nullopt};
    // A null DestinationType marks the primary location, and locationLabel then shows "Primary".
    const QVariant destinationType = valueOf(rows, QStringLiteral("DestinationType"));
    if (!destinationType.isNull())
        row.destinationType = destinationType.toInt();
    if (withRemoteNode)
        row.remoteNodeId = textOf(rows, QStringLiteral("RemoteNodeId"));
    return row;
}

// "Primary", the type's name, or nothing for a type without one; a bridge location adds
// its node serial number where the query carries it.
QString locationLabel(const LocationRow& row)
{
    // A type outside vLocationTypeNames gives an empty label, so the node reads, for example,
    // "Main ()".
    if (!row.destinationType)
        return QStringLiteral("Primary");
    const qint32 type = *row.destinationType;
    const QStringList& names = programState().vLocationTypeNames;
    QString label = type >= 0 && type < names.size() ? names.at(type) : QString();
    // For example, a bridge row whose type name is "Bridge" and whose RemoteNodeId is "42" gets
    // the label "Bridge-42".
    if (type == bridgeDestination && row.remoteNodeId)
        label += QStringLiteral("-") + *row.remoteNodeId;
    return label;
}

struct AgencyRow {
    QString textName;
    QString agencyObjectId;
    QString administratorCos;
    QString clientCos;
};

BoundSql agenciesQuery()
{
    // No server filter: the agencies come from the connected database as a whole, which is why
    // addAgencies skips other servers.
    return {QStringLiteral("SELECT TextName, AgencyObjectId, AdministratorCOSObjectId, ClientCOSObjectId FROM ")
                + byViewsSupport(QStringLiteral("vw_Agency"), QStringLiteral("Agency"))
                + QStringLiteral(" ORDER BY TextName"),
            {}};
}

AgencyRow readAgencyRow(const db::Recordset& rows)
{
    // The two class-of-service ids become the agency's two conditions in ownConditions.
    return {textOf(rows, QStringLiteral("TextName")), textOf(rows, QStringLiteral("AgencyObjectId")),
            textOf(rows, QStringLiteral("AdministratorCOSObjectId")),
            textOf(rows, QStringLiteral("ClientCOSObjectId"))};
}

struct Condition {
    QString key;
    BoundSql sql;
};

// The condition that limits a listing to a dialing domain, a server or a location;
// serverName is the text of a server node.
std::optional<Condition> levelCondition(const classRSV& tag, const QString& serverName)
{
    // strDialingDomain carries a different value for each kind: the dialing domain or lone server
    // name, and the LocationObjectId for a location.
    switch (tag.TypeOfNode()) {
    case nodetypeDialingDomain:
        if (tag.fIsland())
            return Condition{homeServerKey, {QStringLiteral("l.HomeServer = ?"), {tag.strDialingDomain()}}};
        return Condition{dialingDomainKey, {QStringLiteral("l.DialingDomainName = ?"), {tag.strDialingDomain()}}};
    case nodetypeHomeServer:
        // A server node's tag does not hold its name, so the caller passes the node text or the
        // search level.
        return Condition{homeServerKey, {QStringLiteral("l.HomeServer = ?"), {serverName}}};
    case nodetypeDeliveryLocation:
        return Condition{locationKey, {QStringLiteral("l.LocationObjectId = ?"), {tag.strDialingDomain()}}};
    default:
        return std::nullopt;
    }
}

void addCondition(Dictionary& conditions, const Condition& condition)
{
    // The condition is stored as a QVariant holding the BoundSql, so the statement text and its
    // bound values travel together.
    conditions.add(condition.key, QVariant::fromValue(condition.sql));
}

// The conditions a tree node's own kind gives it; none for the root and the search
// results, whose conditions stay as they are.
std::optional<Dictionary> ownConditions(const classRSV& tag, const QString& nodeText)
{
    // The agency's two conditions share no key with the level conditions, so the kinds never
    // overwrite each other.
    Dictionary conditions;
    if (tag.TypeOfNode() == nodetypeAgency) {
        // A subscriber belongs to the agency by either of its two classes of service.
        addCondition(conditions, {agencyAdminKey, {QStringLiteral("s.CosObjectId = ?"), {tag.strCOSAdmin()}}});
        addCondition(conditions, {agencyClientKey, {QStringLiteral("s.CosObjectId = ?"), {tag.strCOSClients()}}});
        return conditions;
    }
    const std::optional<Condition> level = levelCondition(tag, nodeText);
    if (!level)
        return std::nullopt;
    addCondition(conditions, *level);
    return conditions;
}

} // namespace

QModelIndex NetworkTreeBuilder::build()
{
    // Cleared before the rebuild, so a build that meets no connected server leaves the key empty.
    m_strConnectedServerKey.clear();
    m_tree.removeAllNodes();
    // The root is added outside any Routine, so a failure here is not caught at this level; its
    // tag is a default classRSV.
    const QModelIndex root =
        m_tree.add({}, rootKey, QStringLiteral("Global"), worldImage, std::make_shared<classRSV>());
    // The root gets a statement built from a tag that has no conditions of its own.
    setNodesSQLString(root);
    addDialingDomains(root);
    return root;
}

void NetworkTreeBuilder::addDialingDomains(const QModelIndex& root)
{
    Routine routine(QStringLiteral("addDialingDomains"), ErrorForm::Unbounded);
    routine.run([&] {
        forEachRow<DialingDomainRow>(
            routine, dialingDomainsQuery(), readDialingDomainRow, [&](const DialingDomainRow& row) {
                // A server without a dialing domain stands at this level in braces.
                const bool island = row.dialingDomainName.isEmpty();
                auto tag = std::make_shared<classRSV>();
                tag->setTypeOfNode(nodetypeDialingDomain);
                tag->setFIsland(island);
                tag->setStrDialingDomain(island ? row.homeServer : row.dialingDomainName);
                const QString text =
                    island ? QStringLiteral("{") + row.homeServer + QStringLiteral("}") : row.dialingDomainName;
                const QString key = text + QStringLiteral("DD");

                // A dialing domain comes once per server: its node takes the newest tag.
                QModelIndex node = m_tree.findNode(key);
                // Each repeat row also builds the statement again and runs addTalvoServers again;
                // servers already made are skipped there by their keys.
                if (node.isValid())
                    m_tree.setTag(node, tag);
                else if (!routine.step([&] { node = m_tree.add(root, key, text, dialingDomainImage, tag); }))
                    return;
                setNodesSQLString(node);
                addTalvoServers(node);
            });
    });
}

void NetworkTreeBuilder::addTalvoServers(const QModelIndex& dialingDomainNode)
{
    Routine routine(QStringLiteral("addTalvoServers"), ErrorForm::Unbounded);
    routine.run([&] {
        std::shared_ptr<classRSV> dialingDomain;
        // tag() raises for a bad index, so it is read in a step; a node without a tag ends the
        // level quietly.
        if (!routine.step([&] { dialingDomain = m_tree.tag(dialingDomainNode); }) || !dialingDomain)
            return;
        forEachRow<ServerRow>(routine, serversQuery(*dialingDomain), readServerRow, [&](const ServerRow& row) {
            // A row without a home server cannot get a key or a node, so it is logged and skipped.
            if (row.homeServer.isEmpty()) {
                logWarning(routine, myLoadString(blankHomeServerText) + QStringLiteral(" The location ") + row.textName
                                        + QStringLiteral(" is left out of the tree."));
                return;
            }
            // One row per location: a server's later rows find its node made.
            const QString key = QStringLiteral("{") + row.homeServer + QStringLiteral("}(nodeHomeServer)-")
                                + dialingDomain->strDialingDomain();
            if (m_tree.findNode(key).isValid())
                return;
            auto tag = std::make_shared<classRSV>();
            tag->setTypeOfNode(nodetypeHomeServer);
            QModelIndex node;
            if (!routine.step([&] { node = m_tree.add(dialingDomainNode, key, row.homeServer, serverImage, tag); }))
                return;
            setNodesSQLString(node);
            // Only the first server in the tree to match keeps the key for the connected server's
            // node.
            if (isConnectedServer(row.homeServer)) {
                m_strConnectedServerKey = key;
                m_tree.setImage(node, connectedServerImage);
                m_tree.setForeColor(node, QColor(Qt::blue));
            }
            // Bridge view stops at the servers, so server nodes have no children there.
            switch (programState().nViewMode) {
            case ViewMode::Normal:
                addDeliveryLocations(node);
                break;
            case ViewMode::Agency:
                addAgencies(node);
                break;
            case ViewMode::Bridge:
                break;
            }
        });
    });
}

void NetworkTreeBuilder::addDeliveryLocations(const QModelIndex& serverNode)
{
    Routine routine(QStringLiteral("[frmMain]addDeliveryLocations"), ErrorForm::Bounded);
    routine.run([&] {
        QString server;
        // The node text is the home server name that addTalvoServers gave it, and the location
        // query filters on it.
        if (!routine.step([&] { server = m_tree.text(serverNode); }, serverStep))
            return;
        // Computed once, so the reader asks for RemoteNodeId only when locationsQuery selected it.
        const bool withRemoteNode = locationsCarryRemoteNode();
        const auto read = [withRemoteNode](const db::Recordset& rows) { return readLocationRow(rows, withRemoteNode); };
        forEachRow<LocationRow>(routine, locationsQuery(server), read, [&](const LocationRow& row) {
            auto tag = std::make_shared<classRSV>();
            tag->setTypeOfNode(nodetypeDeliveryLocation);
            tag->setStrDialingDomain(row.locationObjectId);
            // The primary location's missing type is stored as 0.
            tag->setNLocationType(static_cast<qint16>(row.destinationType.value_or(0)));
            // For example, alias "main", DTMF id "1000" on SRV1 give the key
            // "{main}(nodeDeliveryLocation)-1000-SRV1".
            const QString key = QStringLiteral("{") + row.alias + QStringLiteral("}(nodeDeliveryLocation)-")
                                + row.dtmfAccessId + QStringLiteral("-") + server;
            const QString text = row.textName + QStringLiteral(" (") + locationLabel(row) + QStringLiteral(")");
            const QModelIndex node = addUnlessKeyTaken(m_tree, routine, serverNode, key, text, locationImage, tag);
            if (node.isValid())
                setNodesSQLString(node);
        });
    });
}

void NetworkTreeBuilder::addAgencies(const QModelIndex& serverNode)
{
    Routine routine(QStringLiteral("[frmMain]addAgencies"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        QString server;
        // The node text is compared to the connected server; in agency view every other server
        // node stays empty.
        if (!routine.step([&] { server = m_tree.text(serverNode); }, serverStep))
            return;
        // The agencies are the connected server's own.
        if (!isConnectedServer(server))
            return;
        forEachRow<AgencyRow>(routine, agenciesQuery(), readAgencyRow, [&](const AgencyRow& row) {
            auto tag = std::make_shared<classRSV>();
            tag->setTypeOfNode(nodetypeAgency);
            tag->setStrCOSAdmin(row.administratorCos);
            tag->setStrCOSClients(row.clientCos);
            // The key holds the agency's object id and the server, so two agencies with the same
            // name still get separate nodes.
            const QString key = QStringLiteral("{") + row.textName + QStringLiteral("}(nodetypeAgency)-")
                                + row.agencyObjectId + QStringLiteral("-") + server;
            const QModelIndex node =
                addUnlessKeyTaken(m_tree, routine, serverNode, key, row.textName, agencyImage, tag);
            if (node.isValid())
                setNodesSQLString(node);
        });
    });
}

void NetworkTreeBuilder::setNodesSQLString(const QModelIndex& node)
{
    Routine routine(QStringLiteral("[frmMain]setNodesSQLString"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        std::shared_ptr<classRSV> tag;
        QString text;
        // Step 1 fails for a node without a tag, so the later steps never dereference a null tag.
        const bool found = routine.step(
            [&] {
                tag = m_tree.tag(node);
                text = m_tree.text(node);
                if (!tag)
                    raiseFailure(unspecifiedFailureNumber,
                                 QStringLiteral("The node ") + text + QStringLiteral(" has no tag"));
            },
            1);
        if (!found)
            return;
        routine.step(
            [&] {
                // The root and the search results return no conditions, so the conditions already
                // on their tags are kept.
                if (std::optional<Dictionary> conditions = ownConditions(*tag, text))
                    tag->setDictWhereClauses(*conditions);
            },
            2);
        // The statement is built from whatever conditions the tag holds once step 2 has run.
        routine.step([&] { tag->setStrSQL(constructSQLStringForSubscribers(*tag)); }, 3);
    });
}

QModelIndex NetworkTreeBuilder::addSearchResult()
{
    // The node lists the search as it was confirmed: later searches, cancelled ones too,
    // change the request but not the node's copy of it.
    const std::shared_ptr<classRSV> search = programState().oSearchRequest()->detachedCopy();
    QModelIndex node;
    Routine routine(QStringLiteral("addSearchResult"), ErrorForm::Unbounded);
    routine.run([&] {
        routine.step([&] {
            node = m_tree.findNode(searchResultsKey);
            // A tree without a root gives an invalid parent, and the node is then added at the top
            // level.
            if (!node.isValid())
                node = m_tree.add(m_tree.findNode(rootKey), searchResultsKey, {}, searchImage, search);
        });
        // The caption is the search level followed by the loaded text, for example "SRV1" followed
        // by the text of string 1001.
        routine.step([&] { m_tree.setText(node, search->strSearchLevel() + myLoadString(searchResultsText)); });
        routine.step([&] { m_tree.setTag(node, search); });
        // The search stays within the node it started from.
        if (const std::optional<Condition> level = levelCondition(*search, search->strSearchLevel())) {
            Dictionary& conditions = search->dictWhereClauses();
            // Removing the key first leaves the level's own condition as the only one under it.
            conditions.remove(level->key);
            addCondition(conditions, *level);
        }
        search->setTypeOfNode(nodetypeSearchResults);
        // After the kind change, ownConditions leaves the search's conditions alone and only the
        // statement is built.
        setNodesSQLString(node);
    });
    // Stays invalid when the first step fails.
    return node;
}

} // namespace talvo::rostavia
