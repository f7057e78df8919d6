/*
 * Tests NetworkTreeBuilder against the demo network's database: the outline it builds in each view
 * mode, and the tag each node carries. A tag holds the node kind, subject, island flag, location
 * type, conditions and the bound statement whose run lists the node's subscribers. Other tests
 * cover how the connected server is marked, how unusual location rows are handled, and how
 * addSearchResult adds or reuses a single results node under the root. Each test builds into a
 * fresh NetworkTreeModel through the builder bound to it. The shared ProgramState supplies the
 * view mode, current server, capability flags and search request, so the fixture resets the view
 * and clears the request.
 */
#include "rostavia/mainwindow/NetworkTreeBuilder.h"

#include "common/localize/Localize.h"
#include "platform/MessageBoxService.h"
#include "server/demo/DemoIds.h"
#include "tests/rostavia/querydelete/DemoNetworkFixture.h"

namespace talvo::rostavia::test {
namespace {

using server::demo::objectId;
using server::demo::ObjectKind;

// A server key is the server in braces, the node type, then the dialing domain. TALVO9 stands
// alone, so its own name fills the domain part.
const QString talvo1Key = QStringLiteral("{TALVO1}(nodeHomeServer)-East");
const QString talvo2Key = QStringLiteral("{TALVO2}(nodeHomeServer)-East");
const QString talvo3Key = QStringLiteral("{TALVO3}(nodeHomeServer)-West");
const QString talvo9Key = QStringLiteral("{TALVO9}(nodeHomeServer)-TALVO9");
const QString searchResultsKey = QStringLiteral("nodeSearchResults");

// The demo network as TALVO1 sees it in the Normal view: text | key | picture.
const QStringList normalTree = {
    "Global | nodeGlobal | imgSmallWorld",
    "  {TALVO9} | {TALVO9}DD | imgSmallDialingDomain",
    "    TALVO9 | {TALVO9}(nodeHomeServer)-TALVO9 | imgSmallServer",
    "      TALVO9 Primary (Primary) | {default}(nodeDeliveryLocation)-900-TALVO9 | imgDeliveryLocation",
    "  East | EastDD | imgSmallDialingDomain",
    "    TALVO1 | {TALVO1}(nodeHomeServer)-East | imgConnectedServer",
    "      TALVO1 Primary (Primary) | {default}(nodeDeliveryLocation)-100-TALVO1 | imgDeliveryLocation",
    "      Legacy Talvo Site (Talvo) | {legacysite}(nodeDeliveryLocation)-401-TALVO1 | imgDeliveryLocation",
    "      East AMIS (AMIS) | {amiseast}(nodeDeliveryLocation)-403-TALVO1 | imgDeliveryLocation",
    "      Lab (Bridge-12345) | {bridgelab}(nodeDeliveryLocation)-404-TALVO1 | imgDeliveryLocation",
    "      Branch VPIM (VPIM) | {vpimbranch}(nodeDeliveryLocation)-405-TALVO1 | imgDeliveryLocation",
    "      Trusted Partner (Trusted Internet) | {trustedpartner}(nodeDeliveryLocation)-406-TALVO1 | "
    "imgDeliveryLocation",
    "      Pellan Gateway (Pellan Networking) | {pellangw}(nodeDeliveryLocation)-407-TALVO1 | imgDeliveryLocation",
    "    TALVO2 | {TALVO2}(nodeHomeServer)-East | imgSmallServer",
    "      TALVO2 Primary (Primary) | {default}(nodeDeliveryLocation)-200-TALVO2 | imgDeliveryLocation",
    "      Branch AMIS (AMIS) | {amisbranch}(nodeDeliveryLocation)-409-TALVO2 | imgDeliveryLocation",
    "  West | WestDD | imgSmallDialingDomain",
    "    TALVO3 | {TALVO3}(nodeHomeServer)-West | imgSmallServer",
    "      TALVO3 Primary (Primary) | {default}(nodeDeliveryLocation)-300-TALVO3 | imgDeliveryLocation",
    "      West VPIM (VPIM) | {vpimwest}(nodeDeliveryLocation)-410-TALVO3 | imgDeliveryLocation",
};

// The agency key embeds the demo object id of TALVO1's North agency, so it is built here rather
// than written as a literal.
QString northAgencyKey()
{
    return QStringLiteral("{North}(nodetypeAgency)-")
           + objectId(QStringLiteral("TALVO1"), ObjectKind::Agency, QStringLiteral("North"))
           + QStringLiteral("-TALVO1");
}

// The aliases the root and the East dialing domain list. eadmin appears twice, so a listing keeps
// a repeated alias instead of merging it.
const QStringList eastSubscribers = {
    "amisbranchcontact", "amiscontact", "asmith", "bjones", "bpartner", "clee", "cwhite", "dfox", "dgreen",
    "dominouser", "eadmin", "eadmin", "esubscriber", "gking", "inetcontact", "KOBARX", "nadmin", "nclient1",
    "nclient2", "pellancontact", "trustedcontact", "vpimcontact"};

class NetworkTreeBuilderTest : public DemoNetworkFixture {
protected:
    NetworkTreeBuilderTest()
    {
        programState().nViewMode = ViewMode::Normal;
        // Clearing the shared request and setting it to the global kind keeps an earlier test's
        // search out of addSearchResult.
        classRSV& request = *programState().oSearchRequest();
        request.removeAllWhereClauses();
        request.setTypeOfNode(nodetypeGlobal);
    }
    ~NetworkTreeBuilderTest() override { programState().nViewMode = ViewMode::Normal; }

    QModelIndex build(ViewMode view = ViewMode::Normal)
    {
        // The builder reads the view mode from ProgramState, so it is set before each build; the
        // root index is returned.
        programState().nViewMode = view;
        return builder.build();
    }

    QStringList outline(const QModelIndex& parent = {}, int depth = 0) const
    {
        // Depth-first, each line followed by its subtree, so list order is the tree's row order;
        // depth 2 gives four leading spaces.
        QStringList lines;
        for (int row = 0; row < tree.rowCount(parent); ++row) {
            const QModelIndex node = tree.index(row, 0, parent);
            lines.append(QString(depth * 2, QLatin1Char(' ')) + tree.text(node) + QStringLiteral(" | ") + tree.key(node)
                         + QStringLiteral(" | ") + tree.image(node));
            lines += outline(node, depth + 1);
        }
        return lines;
    }

    QStringList childTexts(const QString& key) const
    {
        const QModelIndex parent = tree.findNode(key);
        QStringList texts;
        for (int row = 0; row < tree.rowCount(parent); ++row)
            texts.append(tree.text(tree.index(row, 0, parent)));
        return texts;
    }

    // The tag pointer is dereferenced without a check, so callers must pass keys that exist in the
    // tree.
    classRSV& tagOf(const QString& key) const { return *tree.tag(tree.findNode(key)); }

    static void run(const QString& sql, const QList<QVariant>& values = {})
    {
        // This runs on the connection the builder reads, so rows inserted here appear in the next
        // build.
        programState().connTalvo.execute(sql, values);
    }

    static void addLocation(const QString& alias, const QString& textName, const QVariant& dialingDomain,
                            const QVariant& homeServer, const QVariant& destinationType)
    {
        // QVariant parameters let a test pass an empty string or a null QVariant() as the home
        // server.
        run(QStringLiteral("INSERT INTO GlobalLocation (Alias, TextName, DialingDomainName, HomeServer, "
                           "DestinationType) VALUES (?, ?, ?, ?, ?)"),
            {alias, textName, dialingDomain, homeServer, destinationType});
    }

    // Each condition as "key: text [values]".
    static QStringList conditionsOf(const classRSV& tag)
    {
        QStringList shown;
        // Entries keep the dictionary's order, and each value holds a BoundSql; e.g. "HomeServer:
        // l.HomeServer = ? [TALVO2]".
        for (const auto& [key, item] : tag.dictWhereClauses().entries())
            shown.append(key + QStringLiteral(": ") + shownSql(item.value<BoundSql>()));
        return shown;
    }

    static QString shownSql(const BoundSql& sql)
    {
        QStringList values;
        for (const QVariant& value : sql.values)
            values.append(value.toString());
        // Text, then the bound values comma-separated in brackets; no values gives a trailing "
        // []".
        return sql.text + QStringLiteral(" [") + values.join(QStringLiteral(", ")) + QStringLiteral("]");
    }

    // Joined into one string so a failed comparison prints both outlines in full.
    static std::string lines(const QStringList& list) { return list.join(QLatin1Char('\n')).toStdString(); }

    NetworkTreeModel tree;
    // Declared after tree, so it is constructed after the model it fills.
    NetworkTreeBuilder builder{tree};
};

TEST_F(NetworkTreeBuilderTest, NormalViewShowsDialingDomainsServersAndLocations)
{
    const QModelIndex root = build();

    EXPECT_EQ(tree.key(root), QStringLiteral("nodeGlobal"));
    EXPECT_EQ(lines(outline()), lines(normalTree));
    EXPECT_EQ(builder.strConnectedServerKey(), talvo1Key);
    // Only the connected server is drawn blue; others have an invalid default color, and no
    // results node exists before a search.
    EXPECT_EQ(tree.foreColor(tree.findNode(talvo1Key)), QColor(0, 0, 255));
    EXPECT_FALSE(tree.foreColor(tree.findNode(talvo2Key)).isValid());
    EXPECT_FALSE(tree.findNode(searchResultsKey).isValid());
}

// One row per node kind. subject is a domain name, a lone server's name or a location's object id;
// statementValues are strSQL's bound values; aliases are what running it lists.
struct TagCase {
    const char* name;
    QString key;
    ViewMode view;
    enumNodeType kind;
    QString subject; // strDialingDomain
    bool island;
    qint16 locationType;
    QStringList conditions;
    QList<QVariant> statementValues;
    QStringList aliases;
};

// Each kind of node carries what its commands need and lists exactly its subscribers.
TEST_F(NetworkTreeBuilderTest, EachKindOfNodeListsItsOwnSubscribers)
{
    const QString amisEast = objectId(talvo1, ObjectKind::Location, QStringLiteral("amiseast"));
    const QString bridgeLab = objectId(talvo1, ObjectKind::Location, QStringLiteral("bridgelab"));
    const QString northAdmin = objectId(talvo1, ObjectKind::ClassOfService, QStringLiteral("North-Admin"));
    const QString northClient = objectId(talvo1, ObjectKind::ClassOfService, QStringLiteral("North-Client"));

    // The lone server's domain filters by HomeServer and is an island, while East filters by
    // DialingDomainName; server nodes leave the subject empty and filter by their own name.
    const QList<TagCase> cases = {
        {"root", "nodeGlobal", ViewMode::Normal, nodetypeGlobal, "", false, 0, {}, {}, eastSubscribers},
        {"dialing domain", "EastDD", ViewMode::Normal, nodetypeDialingDomain, "East", false, 0,
         {"DialingDomainName: l.DialingDomainName = ? [East]"}, {"East"}, eastSubscribers},
        {"lone server", "{TALVO9}DD", ViewMode::Normal, nodetypeDialingDomain, "TALVO9", true, 0,
         {"HomeServer: l.HomeServer = ? [TALVO9]"}, {"TALVO9"}, {}},
        {"server", talvo2Key, ViewMode::Normal, nodetypeHomeServer, "", false, 0,
         {"HomeServer: l.HomeServer = ? [TALVO2]"}, {"TALVO2"}, {"amisbranchcontact", "cwhite", "dgreen", "eadmin"}},
        {"lone server's server", talvo9Key, ViewMode::Normal, nodetypeHomeServer, "", false, 0,
         {"HomeServer: l.HomeServer = ? [TALVO9]"}, {"TALVO9"}, {}},
        {"location", "{amiseast}(nodeDeliveryLocation)-403-TALVO1", ViewMode::Normal, nodetypeDeliveryLocation,
         amisEast, false, 5, {"LocationObjectId: l.LocationObjectId = ? [" + amisEast + "]"}, {amisEast},
         {"amiscontact"}},
        {"bridge location", "{bridgelab}(nodeDeliveryLocation)-404-TALVO1", ViewMode::Normal,
         nodetypeDeliveryLocation, bridgeLab, false, 7,
         {"LocationObjectId: l.LocationObjectId = ? [" + bridgeLab + "]"}, {bridgeLab}, {"bpartner"}},
        // The statement uses up the agency's two conditions.
        {"agency", northAgencyKey(), ViewMode::Agency, nodetypeAgency, "", false, 0, {}, {northAdmin, northClient},
         {"nadmin", "nclient1", "nclient2"}},
    };

    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds again because the agency case needs the Agency view.
        build(c.view);
        ASSERT_TRUE(tree.findNode(c.key).isValid());
        const classRSV& tag = tagOf(c.key);

        EXPECT_EQ(tag.TypeOfNode(), c.kind);
        EXPECT_EQ(tag.strDialingDomain(), c.subject);
        EXPECT_EQ(tag.fIsland(), c.island);
        EXPECT_EQ(tag.nLocationType(), c.locationType);
        EXPECT_EQ(conditionsOf(tag), c.conditions);
        // Bound values can differ from the conditions, as in the agency case: no conditions, but
        // two class of service ids bound.
        EXPECT_EQ(tag.strSQL().values, c.statementValues);
        EXPECT_EQ(aliasesOf(tag.strSQL(), programState().connTalvo), c.aliases);
    }
}

TEST_F(NetworkTreeBuilderTest, AgencyNodesCarryTheirClassesOfService)
{
    build(ViewMode::Agency);
    const QModelIndex node = tree.findNode(northAgencyKey());
    ASSERT_TRUE(node.isValid());

    EXPECT_EQ(tree.text(node), QStringLiteral("North"));
    EXPECT_EQ(tree.image(node), QStringLiteral("imgAgency"));
    // Both class of service ids are stored on the agency's tag, for admins and for clients.
    EXPECT_EQ(tree.tag(node)->strCOSAdmin(),
              objectId(talvo1, ObjectKind::ClassOfService, QStringLiteral("North-Admin")));
    EXPECT_EQ(tree.tag(node)->strCOSClients(),
              objectId(talvo1, ObjectKind::ClassOfService, QStringLiteral("North-Client")));
}

struct ViewCase {
    const char* name;
    ViewMode view;
    QString currentServer;
    QStringList talvo1Children;
};

// Below the servers: locations, nothing, or the connected server's agencies.
TEST_F(NetworkTreeBuilderTest, ViewModeDecidesWhatHangsBelowTheServers)
{
    // The two agency cases differ only in the case of strCurrentServer: the agencies still hang
    // under TALVO1 when it is named in lower case.
    const QList<ViewCase> cases = {
        {"bridge view", ViewMode::Bridge, "TALVO1", {}},
        {"agency view", ViewMode::Agency, "TALVO1", {"North", "South"}},
        {"agency view, server name in other case", ViewMode::Agency, "talvo1", {"North", "South"}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        programState().strCurrentServer = c.currentServer;
        build(c.view);

        EXPECT_EQ(childTexts(talvo1Key), c.talvo1Children);
        // Every other server is left empty in these views.
        for (const QString& other : {talvo2Key, talvo3Key, talvo9Key})
            EXPECT_EQ(tree.rowCount(tree.findNode(other)), 0) << other.toStdString();
        // East keeps its two servers in every view.
        EXPECT_EQ(tree.rowCount(tree.findNode(QStringLiteral("EastDD"))), 2);
    }
}

struct ConnectedCase {
    const char* name;
    QString currentServer;
    QString connectedKey;
};

TEST_F(NetworkTreeBuilderTest, ConnectedServerIsMarkedWhateverTheCaseOfItsName)
{
    // The last case expects an empty key and no server marked, because ELSEWHERE matches no node.
    const QList<ConnectedCase> cases = {
        {"same case", "TALVO2", talvo2Key},
        {"other case", "talvo3", talvo3Key},
        {"server not in the tree", "ELSEWHERE", ""},
    };
    for (const ConnectedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Building with TALVO1 first means a key left over from that build would show up in the
        // check below.
        programState().strCurrentServer = talvo1;
        build();
        programState().strCurrentServer = c.currentServer;
        build();

        EXPECT_EQ(builder.strConnectedServerKey(), c.connectedKey) << "the previous build's key does not stay";
        for (const QString& server : {talvo1Key, talvo2Key, talvo3Key, talvo9Key}) {
            const QModelIndex node = tree.findNode(server);
            const bool connected = server == c.connectedKey;
            EXPECT_EQ(tree.image(node), connected ? "imgConnectedServer" : "imgSmallServer") << server.toStdString();
            // Unmarked servers must have the invalid default QColor, not the previous build's
            // blue.
            EXPECT_EQ(tree.foreColor(node), connected ? QColor(0, 0, 255) : QColor()) << server.toStdString();
        }
    }
}

// A location row without home server cannot make a server node: it is left out and
// noted, and the program goes on.
TEST_F(NetworkTreeBuilderTest, LocationWithoutHomeServerIsLeftOutWithAWarning)
{
    // One row has an empty home server and the next a NULL one; both are placed in East.
    addLocation(QStringLiteral("blank"), QStringLiteral("Blank Server Site"), QStringLiteral("East"),
                QStringLiteral(""), 1);
    addLocation(QStringLiteral("nullserver"), QStringLiteral("Null Server Site"), QStringLiteral("East"), QVariant(),
                1);
    // Scripting with no answers records every message box, so the check below can show that none
    // was raised.
    platform::MessageBoxService::script({});

    build();

    EXPECT_TRUE(platform::MessageBoxService::takeShown().isEmpty());
    platform::MessageBoxService::stopScripting();
    // East still has only its two real servers, and the whole outline is unchanged.
    EXPECT_EQ(childTexts(QStringLiteral("EastDD")), (QStringList{"TALVO1", "TALVO2"}));
    EXPECT_EQ(lines(outline()), lines(normalTree));
    const QString log = newLogText();
    // Each skipped row is logged under string 1074 with its text name.
    EXPECT_TRUE(log.contains(myLoadString(1074) + QStringLiteral(" The location Blank Server Site")));
    EXPECT_TRUE(log.contains(myLoadString(1074) + QStringLiteral(" The location Null Server Site")));
}

// The server compares names without regard to case, and so does the tree.
TEST_F(NetworkTreeBuilderTest, ServerNamedInTwoCasesIsOneNode)
{
    // A location whose home server is TALVO2 written in lower case.
    addLocation(QStringLiteral("second"), QStringLiteral("Second Site"), QStringLiteral("East"),
                QStringLiteral("talvo2"), 1);

    build();

    // No third server node appears; the site joins TALVO2 as its third child, labelled Talvo like
    // the existing type 1 site.
    EXPECT_EQ(tree.rowCount(tree.findNode(QStringLiteral("EastDD"))), 2);
    EXPECT_EQ(childTexts(talvo2Key).size(), 3);
    EXPECT_TRUE(childTexts(talvo2Key).contains(QStringLiteral("Second Site (Talvo)")));
}

// Locations come primary first, then by destination type and name; types without a
// name show an empty label, and a second location under a taken key is left out.
TEST_F(NetworkTreeBuilderTest, LocationsAreOrderedAndLabelledByDestinationType)
{
    // Types 3, 4, 6 and 11 have no label in this data. Both "twin" rows share an alias and
    // therefore one key.
    const QList<std::tuple<QString, QString, int>> locations = {
        {"typeeleven", "Far Away", 11}, {"typesix", "Type Six", 6}, {"typefour", "Type Four", 4},
        {"typethree", "Type Three", 3}, {"twin", "Twin B", 5},      {"twin", "Twin A", 5}};
    for (const auto& [alias, name, type] : locations)
        addLocation(alias, name, QStringLiteral("East"), talvo1, type);

    build();

    // After Primary, the order is by ascending type, then by name within a type. Type Six sits
    // between the type 5 AMIS pair and the type 7 bridge location, and Far Away (11) comes after
    // Pellan (10).
    EXPECT_EQ(childTexts(talvo1Key),
              (QStringList{"TALVO1 Primary (Primary)", "Legacy Talvo Site (Talvo)", "Type Three ()", "Type Four ()",
                           "East AMIS (AMIS)", "Twin A (AMIS)", "Type Six ()", "Lab (Bridge-12345)",
                           "Branch VPIM (VPIM)", "Trusted Partner (Trusted Internet)",
                           "Pellan Gateway (Pellan Networking)", "Far Away ()"}));
    // Added rows lack the demo's middle key segment, so the key has two dashes together.
    EXPECT_EQ(tagOf(QStringLiteral("{typeeleven}(nodeDeliveryLocation)--TALVO1")).nLocationType(), 11);
    // Twin B is dropped even though it was inserted first, because Twin A sorts first by name and
    // takes the key.
    EXPECT_TRUE(newLogText().contains(QStringLiteral(
        "The key {twin}(nodeDeliveryLocation)--TALVO1 is in the tree already; Twin B (AMIS) is left out.")));
}

struct FlagCase {
    const char* name;
    bool views;
    bool bridge;
    QString bridgeLocation;
};

TEST_F(NetworkTreeBuilderTest, BridgeLocationShowsItsNodeOnlyWithBridgeNetworkingAndViews)
{
    // The bridge label keeps its extra part only with both views and bridge networking; otherwise
    // it is just "Bridge".
    const QList<FlagCase> cases = {
        {"views and bridge networking", true, true, "Lab (Bridge-12345)"},
        {"without bridge networking", true, false, "Lab (Bridge)"},
        {"base tables carry no node", false, true, "Lab (Bridge)"},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        programState().fViewsSupported = c.views;
        programState().fBridgeNetworking = c.bridge;
        build();

        EXPECT_EQ(tree.text(tree.findNode(QStringLiteral("{bridgelab}(nodeDeliveryLocation)-404-TALVO1"))),
                  c.bridgeLocation);
    }
}

// Without the global views the tree and the listings come from the base tables.
TEST_F(NetworkTreeBuilderTest, BaseTablesGiveTheSameTree)
{
    // Without views the builder reads the base tables; the only expected outline difference is the
    // plain bridge label.
    programState().fViewsSupported = false;
    QStringList expected = normalTree;
    expected.replaceInStrings(QStringLiteral("Lab (Bridge-12345)"), QStringLiteral("Lab (Bridge)"));

    build();

    EXPECT_EQ(lines(outline()), lines(expected));
    EXPECT_EQ(aliasesOf(tagOf(talvo2Key).strSQL(), programState().connTalvo),
              (QStringList{"amisbranchcontact", "cwhite", "dgreen", "eadmin"}));
    EXPECT_EQ(aliasesOf(tagOf(QStringLiteral("{amiseast}(nodeDeliveryLocation)-403-TALVO1")).strSQL(),
                        programState().connTalvo),
              QStringList{"amiscontact"});

    // Agencies are also found from the base tables.
    build(ViewMode::Agency);
    EXPECT_EQ(childTexts(talvo1Key), (QStringList{"North", "South"}));
}

struct SearchCase {
    const char* name;
    ViewMode view;
    QString startKey;
    QString text;
    QStringList conditions;
    QStringList aliases;
};

// As the Search command primes the request from the node the search starts on.
void primeSearch(const NetworkTreeModel& tree, const QModelIndex& start)
{
    // Copies the start node's level into the shared request; addSearchResult builds the results
    // node's level condition from these fields.
    classRSV& request = *programState().oSearchRequest();
    const classRSV& tag = *tree.tag(start);
    request.setTypeOfNode(tag.TypeOfNode());
    request.setStrSearchLevel(tree.text(start));
    request.setStrDialingDomain(tag.strDialingDomain());
    request.setFIsland(tag.fIsland());
}

TEST_F(NetworkTreeBuilderTest, SearchResultsStayWithinTheNodeTheSearchStartedOn)
{
    const QString amisEast = objectId(talvo1, ObjectKind::Location, QStringLiteral("amiseast"));
    // The alias condition every case adds; a% matches aliases beginning with a.
    const QString byAlias = QStringLiteral("Alias: s.Alias LIKE ? [a%]");
    const QStringList everyA = {"amisbranchcontact", "amiscontact", "asmith"};

    // Root and agency starts add no level condition, so both find all three aliases. The lone
    // server finds none, and TALVO1 finds only its own two.
    const QList<SearchCase> cases = {
        {"root", ViewMode::Normal, "nodeGlobal", "Global Search Results", {byAlias}, everyA},
        {"dialing domain", ViewMode::Normal, "EastDD", "East Search Results",
         {byAlias, "DialingDomainName: l.DialingDomainName = ? [East]"}, everyA},
        {"lone server", ViewMode::Normal, "{TALVO9}DD", "{TALVO9} Search Results",
         {byAlias, "HomeServer: l.HomeServer = ? [TALVO9]"}, {}},
        {"server", ViewMode::Normal, talvo1Key, "TALVO1 Search Results",
         {byAlias, "HomeServer: l.HomeServer = ? [TALVO1]"}, {"amiscontact", "asmith"}},
        {"location", ViewMode::Normal, "{amiseast}(nodeDeliveryLocation)-403-TALVO1",
         "East AMIS (AMIS) Search Results", {byAlias, "LocationObjectId: l.LocationObjectId = ? [" + amisEast + "]"},
         {"amiscontact"}},
        {"agency", ViewMode::Agency, northAgencyKey(), "North Search Results", {byAlias}, everyA},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.view);
        const std::shared_ptr<classRSV>& request = programState().oSearchRequest();
        request->removeAllWhereClauses();
        request->dictWhereClauses().add(QStringLiteral("Alias"),
                                        QVariant::fromValue(condition("s.Alias LIKE ?", "a%")));
        primeSearch(tree, tree.findNode(c.startKey));

        // Each case rebuilds first, so this adds a new results node rather than reusing one.
        const QModelIndex node = builder.addSearchResult();

        EXPECT_EQ(tree.key(node), searchResultsKey);
        EXPECT_EQ(tree.parent(node), tree.findNode(QStringLiteral("nodeGlobal")));
        // The results node comes after all the root's other children.
        EXPECT_EQ(node.row(), tree.rowCount(node.parent()) - 1) << "after the root's other children";
        EXPECT_EQ(tree.text(node), c.text);
        EXPECT_EQ(tree.image(node), QStringLiteral("imgSmallSearch"));
        const classRSV& tag = *tree.tag(node);
        EXPECT_EQ(tag.TypeOfNode(), nodetypeSearchResults);
        EXPECT_EQ(conditionsOf(tag), c.conditions);
        EXPECT_EQ(aliasesOf(tag.strSQL(), programState().connTalvo), c.aliases);
    }
}

TEST_F(NetworkTreeBuilderTest, SearchResultsKeepTheSearchTheyWereMadeWith)
{
    build();
    const std::shared_ptr<classRSV>& request = programState().oSearchRequest();
    request->dictWhereClauses().add(QStringLiteral("Alias"), QVariant::fromValue(condition("s.Alias LIKE ?", "a%")));
    primeSearch(tree, tree.findNode(talvo1Key));
    const QModelIndex node = builder.addSearchResult();
    // Captured right after the add, to compare once the request has changed.
    const BoundSql statement = tree.tag(node)->strSQL();

    // The next search starts on another node and changes the request.
    primeSearch(tree, tree.findNode(QStringLiteral("WestDD")));
    request->dictWhereClauses().replace(QStringLiteral("Alias"),
                                        QVariant::fromValue(condition("s.Alias LIKE ?", "b%")));

    // The node's tag is a different object from the shared request, so later edits to the request
    // do not reach the node.
    EXPECT_NE(tree.tag(node), request);
    EXPECT_EQ(tree.tag(node)->TypeOfNode(), nodetypeSearchResults);
    // Both the alias and the TALVO1 level condition it was made with are still there.
    EXPECT_EQ(conditionsOf(*tree.tag(node)),
              (QStringList{"Alias: s.Alias LIKE ? [a%]", "HomeServer: l.HomeServer = ? [TALVO1]"}));
    EXPECT_EQ(tree.tag(node)->strSQL(), statement);
}

TEST_F(NetworkTreeBuilderTest, NextSearchReusesTheNodeAndReplacesTheLevelCondition)
{
    build();
    primeSearch(tree, tree.findNode(talvo2Key));
    const QModelIndex first = builder.addSearchResult();
    // Node count before the second search, to show that no node is added.
    const int nodes = tree.nodeCount();

    primeSearch(tree, tree.findNode(talvo1Key));
    const QModelIndex second = builder.addSearchResult();

    // The same index and the same count show the node is reused; its HomeServer condition is
    // replaced by TALVO1, not kept beside TALVO2's.
    EXPECT_EQ(second, first);
    EXPECT_EQ(tree.nodeCount(), nodes);
    EXPECT_EQ(tree.text(second), QStringLiteral("TALVO1") + myLoadString(1001));
    const classRSV& tag = *tree.tag(second);
    EXPECT_EQ(conditionsOf(tag), QStringList{"HomeServer: l.HomeServer = ? [TALVO1]"});
    EXPECT_EQ(aliasesOf(tag.strSQL(), programState().connTalvo),
              aliasesOf(tagOf(talvo1Key).strSQL(), programState().connTalvo));

    // A fresh build drops the results node, as Refresh relies on.
    build();
    EXPECT_FALSE(tree.findNode(searchResultsKey).isValid()) << "a rebuild drops the search results";
}

} // namespace
} // namespace talvo::rostavia::test
