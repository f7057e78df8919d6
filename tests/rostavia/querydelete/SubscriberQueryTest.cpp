/*
 * Checks the statement built for each kind of tree node, comparing its exact text and bound
 * values, then runs it on TALVO1 and compares the aliases returned. The three program-state flags
 * choose the column list, the tables or views read and the subscriber-type clause. The expected
 * pieces below are joined in the order the statement is built: columns, FROM, WHERE, then ORDER
 * BY. Further tests cover type names that a language makes alike, agency conditions being taken
 * out of the node's dictionary, and conditions that give no statement at all.
 */
#include "rostavia/database/SubscriberQuery.h"

#include "common/localize/Localize.h"
#include "server/demo/DemoIds.h"
#include "tests/rostavia/querydelete/DemoNetworkFixture.h"

namespace talvo::rostavia::test {
namespace {

using server::demo::ObjectKind;
using server::demo::objectId;

// These columns are used when views and bridge networking are on; the agency case also uses them
// with views off.
const QString bridgeViewColumns = QStringLiteral(
    "SELECT s.Alias, s.DisplayName, s.FirstName, s.LastName, s.DtmfAccessId, l.HomeServer, s.SubscriberType, "
    "s.RemoteAddress, s.RemoteNodeId, s.LegacyMailbox, l.DialingDomainName, l.LocationObjectId, s.DirectoryId, "
    "s.SubscriberObjectId ");
// Without bridge networking, RemoteNodeId and LegacyMailbox are left out.
const QString viewColumns = QStringLiteral(
    "SELECT s.Alias, s.DisplayName, s.FirstName, s.LastName, s.DtmfAccessId, l.HomeServer, s.SubscriberType, "
    "s.RemoteAddress, l.DialingDomainName, l.LocationObjectId, s.DirectoryId, s.SubscriberObjectId ");
// On base tables the extension comes from the DtmfAccessId table and HomeServer from the
// subscriber row.
const QString baseTableColumns = QStringLiteral(
    "SELECT s.Alias, s.DisplayName, s.FirstName, s.LastName, d.DtmfAccessId, s.HomeServer, s.SubscriberType, "
    "l.DialingDomainName, l.LocationObjectId, s.DirectoryId, s.SubscriberObjectId ");

const QString globalViews = QStringLiteral(
    " FROM vw_Location_Global l INNER JOIN vw_Subscriber_Global s ON s.LocationObjectID = l.LocationObjectID ");
// Joining only the primary DtmfAccessId row gives one row per subscriber, however many extensions
// it has.
const QString baseTables = QStringLiteral(
    " FROM GlobalLocation l INNER JOIN GlobalSubscriber s ON s.LocationObjectID = l.LocationObjectID "
    "INNER JOIN DtmfAccessId d ON s.SubscriberObjectId = d.ParentObjectId AND d.IsPrimaryId = 1 ");
// Only the agency case reads these views.
const QString ownViews =
    QStringLiteral(" FROM vw_Location l INNER JOIN vw_Subscriber s ON s.LocationObjectID = l.LocationObjectID ");

// Type 10 rows are kept unless the alias starts with KOBAR and an underscore. Because [_] matches
// the underscore itself, KOBARX stays in.
const QString everyType = QStringLiteral(
    "s.SubscriberType = 1 OR s.SubscriberType = 2 OR s.SubscriberType = 3 OR s.SubscriberType = 5 OR "
    "s.SubscriberType = 7 OR s.SubscriberType = 8 OR s.SubscriberType = 9 OR "
    "(s.SubscriberType = 10 AND s.Alias NOT LIKE 'KOBAR[_]%') ");
// Same as everyType without type 7, for when bridge networking is off; bpartner drops out of that
// case's list.
const QString typesWithoutBridge = QStringLiteral(
    "s.SubscriberType = 1 OR s.SubscriberType = 2 OR s.SubscriberType = 3 OR s.SubscriberType = 5 OR "
    "s.SubscriberType = 8 OR s.SubscriberType = 9 OR (s.SubscriberType = 10 AND s.Alias NOT LIKE 'KOBAR[_]%') ");
// Same as everyType without the type-10 clause, so KOBARX and pellancontact drop out of the lists
// that use it.
const QString typesWithoutTypeTen = QStringLiteral(
    "s.SubscriberType = 1 OR s.SubscriberType = 2 OR s.SubscriberType = 3 OR s.SubscriberType = 5 OR "
    "s.SubscriberType = 7 OR s.SubscriberType = 8 OR s.SubscriberType = 9 ");

const QString orderBy = QStringLiteral(" ORDER BY s.Alias ");

// Every alias the server node lists on TALVO1 with all three flags on, in alias order.
const QStringList talvo1Subscribers = {
    "amiscontact", "asmith", "bjones", "bpartner", "clee", "dfox", "dominouser", "eadmin", "esubscriber",
    "gking", "inetcontact", "KOBARX", "nadmin", "nclient1", "nclient2", "pellancontact", "trustedcontact",
    "vpimcontact"};
const QStringList northAgency = {"nadmin", "nclient1", "nclient2"};

struct Flags {
    bool views;
    bool bridge;
    bool typeTen;
};

// One node kind with its flags and conditions, plus the exact statement pieces, bound values and
// aliases it should give.
struct QueryCase {
    const char* name;
    enumNodeType kind;
    Flags flags;
    QList<std::pair<QString, BoundSql>> conditions;
    QString columns;
    QString from;
    QString where;
    QList<QVariant> values;
    QStringList aliases;
};

class SubscriberQuery : public DemoNetworkFixture {
protected:
    static void setFlags(Flags flags)
    {
        ProgramState& state = programState();
        state.fViewsSupported = flags.views;
        state.fBridgeNetworking = flags.bridge;
        state.fTypeTenLocations = flags.typeTen;
    }

    static classRSV tagOf(enumNodeType kind, const QList<std::pair<QString, BoundSql>>& conditions)
    {
        classRSV tag;
        tag.setTypeOfNode(kind);
        // Each condition is stored under its key as a QVariant holding the BoundSql. A plain
        // string there gives no statement, as a later test shows.
        for (const auto& [key, condition] : conditions)
            tag.dictWhereClauses().add(key, QVariant::fromValue(condition));
        return tag;
    }
};

TEST_F(SubscriberQuery, BuildsEachNodesStatementAndTheServerRunsIt)
{
    const QString east = QStringLiteral("East");
    const BoundSql onTalvo1 = condition(QStringLiteral("l.HomeServer = ?"), talvo1);
    const BoundSql clientCos = condition(QStringLiteral("s.CosObjectId = ?"),
                                         objectId(talvo1, ObjectKind::ClassOfService, QStringLiteral("North-Client")));
    const BoundSql adminCos = condition(QStringLiteral("s.CosObjectId = ?"),
                                        objectId(talvo1, ObjectKind::ClassOfService, QStringLiteral("North-Admin")));
    const QString amisEast = objectId(talvo1, ObjectKind::Location, QStringLiteral("amiseast"));

    // A search with a SubscriberType condition gets no type clause, while one without gets the
    // full list. On base tables the type-ten clause is dropped even with the flag on, as the
    // location case shows. Agency nodes join their two classes of service with OR and add neither
    // the HomeServer condition nor a type clause. Values follow the order of the conditions, and
    // eadmin appears twice because two rows share that alias.
    const QList<QueryCase> cases = {
        {"server node with every capability", nodetypeHomeServer, {true, true, true},
         {{"HomeServer", onTalvo1}}, bridgeViewColumns, globalViews,
         " WHERE (l.HomeServer = ?)  AND (" + everyType + ")", {talvo1}, talvo1Subscribers},
        {"dialing domain without bridge networking", nodetypeDialingDomain, {true, false, true},
         {{"DialingDomainName", condition("l.DialingDomainName = ?", east)}}, viewColumns, globalViews,
         " WHERE (l.DialingDomainName = ?)  AND (" + typesWithoutBridge + ")", {east},
         {"amisbranchcontact", "amiscontact", "asmith", "bjones", "clee", "cwhite", "dfox", "dgreen", "dominouser",
          "eadmin", "eadmin", "esubscriber", "gking", "inetcontact", "KOBARX", "nadmin", "nclient1", "nclient2",
          "pellancontact", "trustedcontact", "vpimcontact"}},
        {"root node without type-ten locations", nodetypeGlobal, {true, true, false}, {}, bridgeViewColumns,
         globalViews, " WHERE (" + typesWithoutTypeTen + ")", {},
         {"amisbranchcontact", "amiscontact", "asmith", "bjones", "bpartner", "clee", "cwhite", "dfox", "dgreen",
          "dominouser", "eadmin", "eadmin", "esubscriber", "gking", "inetcontact", "nadmin", "nclient1",
          "nclient2", "trustedcontact", "vpimcontact"}},
        // asmith has two alternate extensions besides the primary one.
        {"server on base tables lists a subscriber once", nodetypeHomeServer, {false, true, false},
         {{"HomeServer", onTalvo1}}, baseTableColumns, baseTables,
         " WHERE (l.HomeServer = ?)  AND (" + typesWithoutTypeTen + ")", {talvo1},
         {"amiscontact", "asmith", "bjones", "bpartner", "clee", "dfox", "dominouser", "eadmin", "esubscriber",
          "gking", "inetcontact", "nadmin", "nclient1", "nclient2", "trustedcontact", "vpimcontact"}},
        {"location on base tables", nodetypeDeliveryLocation, {false, true, true},
         {{"LocationObjectId", condition("l.LocationObjectId = ?", amisEast)}}, baseTableColumns, baseTables,
         " WHERE (l.LocationObjectId = ?)  AND (" + typesWithoutTypeTen + ")", {amisEast}, {"amiscontact"}},
        {"search by type with a wildcard", nodetypeSearchResults, {true, true, true},
         {{"HomeServer", onTalvo1},
          {"SubscriberType", condition("s.SubscriberType = ?", 1)},
          {"Alias", condition("s.Alias LIKE ?", "n%")}},
         bridgeViewColumns, globalViews, " WHERE (l.HomeServer = ?)  AND (s.SubscriberType = ?)  AND (s.Alias LIKE ?) ",
         {talvo1, 1, "n%"}, northAgency},
        {"search value that reads as SQL", nodetypeSearchResults, {true, true, true},
         {{"DisplayName", condition("s.DisplayName LIKE ?", "O'Brien'; DELETE FROM GlobalSubscriber; --")}},
         bridgeViewColumns, globalViews,
         " WHERE (s.DisplayName LIKE ?)  AND (" + everyType + ")",
         {"O'Brien'; DELETE FROM GlobalSubscriber; --"}, {}},
        {"agency on the server's own views", nodetypeAgency, {false, true, false},
         {{"HomeServer", onTalvo1}, {"CosObjectId1", clientCos}, {"CosObjectId2", adminCos}}, bridgeViewColumns,
         ownViews, " WHERE (s.CosObjectId = ? OR s.CosObjectId = ?) ", clientCos.values + adminCos.values,
         northAgency},
    };

    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        setFlags(c.flags);
        // A new tag is built for each case, since building the agency statement removes keys from
        // the dictionary.
        classRSV tag = tagOf(c.kind, c.conditions);

        const BoundSql statement = constructSQLStringForSubscribers(tag);

        // The pieces are joined with single spaces, on top of the spaces they already carry.
        EXPECT_EQ(statement.text, c.columns + " " + c.from + " " + c.where + " " + orderBy);
        EXPECT_EQ(statement.values, c.values);
        // The SQL-looking search value is bound as a parameter, so it matches no display name and
        // lists nothing.
        EXPECT_EQ(aliasesOf(statement, programState().connTalvo), c.aliases);
    }
    // No case may log an error; if one does, the whole log is printed.
    EXPECT_FALSE(newLogText().contains(QStringLiteral("Err.Number"))) << newLogText().toStdString();
    db::Recordset count = programState().connTalvo.execute(QStringLiteral("SELECT COUNT(*) FROM GlobalSubscriber"));
    // All 23 rows are still there after every case has run, including the search value containing
    // DELETE.
    EXPECT_EQ(count.fields().item(0).value().toInt(), 23);
}

TEST_F(SubscriberQuery, TypesThatALanguageNamesAlikeAreAllListed)
{
    // The DEU file gives string ids 1042 and 1048 the same text.
    folder.write(QStringLiteral("TSTbrandingres_DEU.lang"), "1042\tTeilnehmer\n1048\tTeilnehmer\n");
    // The globals are built while language 1031 is loaded, then the language is set back to 1033.
    // The full TALVO1 list must still come back.
    setLanguageId(1031);
    InitalizeLanguages();
    initGlobalVariables();
    setLanguageId(1033);
    InitalizeLanguages();
    setFlags({true, true, true});

    classRSV tag = tagOf(nodetypeHomeServer, {{"HomeServer", condition("l.HomeServer = ?", talvo1)}});

    EXPECT_EQ(aliasesOf(constructSQLStringForSubscribers(tag), programState().connTalvo), talvo1Subscribers);
}

TEST_F(SubscriberQuery, AgencyConditionsAreUsedUpAndOtherKeysKept)
{
    classRSV tag = tagOf(nodetypeAgency, {{"HomeServer", condition("l.HomeServer = ?", talvo1)},
                                          {"CosObjectId1", condition("s.CosObjectId = ?", "{A}")},
                                          {"CosObjectId2", condition("s.CosObjectId = ?", "{B}")}});

    // The returned statement is not needed; the call is made for what it leaves in the tag.
    constructSQLStringForSubscribers(tag);

    // Both CosObjectId keys are taken out and HomeServer stays, so a second call on this tag would
    // no longer see the agency conditions.
    EXPECT_EQ(tag.dictWhereClauses().keys(), QStringList{QStringLiteral("HomeServer")});
}

// A condition that cannot be used must not leave a statement that lists more.
TEST_F(SubscriberQuery, UnusableConditionGivesNoStatement)
{
    // The first tag is built in a lambda that is called at once, and it holds a plain string where
    // a BoundSql is expected.
    const QList<std::pair<const char*, classRSV>> cases = {
        {"condition held as plain text", [] {
             classRSV tag;
             tag.setTypeOfNode(nodetypeDeliveryLocation);
             tag.dictWhereClauses().add(QStringLiteral("LocationObjectId"), QStringLiteral("l.LocationObjectId = '{A}'"));
             return tag;
         }()},
        {"agency without its second class of service",
         tagOf(nodetypeAgency, {{"CosObjectId1", condition("s.CosObjectId = ?", "{A}")}})},
    };
    // The structured binding copies each pair, so the builder works on its own tag.
    for (auto [name, tag] : cases) {
        SCOPED_TRACE(name);
        const QString logBefore = newLogText();

        // The result is an empty BoundSql, with no text and no values, rather than a statement
        // without the condition.
        EXPECT_EQ(constructSQLStringForSubscribers(tag), BoundSql());
        // Each failure logs Err.Number = 5 among the lines added by this call.
        EXPECT_TRUE(newLogText().mid(logBefore.size()).contains(QStringLiteral("Err.Number = 5")));
    }
}

} // namespace
} // namespace talvo::rostavia::test
