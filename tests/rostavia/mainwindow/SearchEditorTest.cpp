/*
 * Tests SearchEditor, the dialog's logic without widgets. Each field is addressed by number and
 * has a value and a tick; there is also a subscriber type choice and a node pick for the bridge
 * rows. activate loads the editor from the request's where-clause dictionary, or keeps edits from
 * a cancelled showing, and ok writes the ticked fields back as BoundSql with stars turned into
 * percent signs. cancel sets fDialogCanceled and leaves the request as it was. Several tests run
 * the stored conditions through constructSQLStringForSubscribers against the fixture database and
 * compare the aliases found.
 */
#include "rostavia/database/SubscriberQuery.h"
#include "tests/rostavia/mainwindow/SearchFixture.h"

#include <functional>

namespace talvo::rostavia::test {
namespace {

// These codes are looked up with typeIndexOf; chooseType and selectedType work with the list
// position that the lookup returns, not with the code.
constexpr int internetSubscribers = 1048;
constexpr int fullSubscribers = 1042;
constexpr int pellanNetworkingSubscribers = 1215;

class SearchEditorTest : public SearchFixture {
protected:
    // The value is set before the box is ticked. A value set while the box is clear is not stored;
    // ticking afterwards stores it.
    static void type(SearchEditor& editor, std::size_t field, const QString& value)
    {
        editor.setValue(field, value);
        editor.setTicked(field, true);
    }

    static QStringList searchResult()
    {
        // Marks the request as a search results node before building its SQL, then runs that SQL
        // on the fixture connection and returns the aliases found.
        request().setTypeOfNode(nodetypeSearchResults);
        return aliasesOf(constructSQLStringForSubscribers(request()), programState().connTalvo);
    }
};

struct FieldCase {
    const char* name;
    std::function<void(SearchEditor&)> edit;
    QString key;
    BoundSql condition; // as the request holds it after OK
    // The subscribers the fixture database returns for the condition, in the order returned.
    QStringList aliases;
};

TEST_F(SearchEditorTest, EachFieldSelectsItsSubscribersOnTheServer)
{
    const QList<FieldCase> cases = {
        {"alias pattern", [](SearchEditor& e) { type(e, 0, "n*"); }, "Alias",
         {"s.Alias LIKE ?", {"n%"}}, {"nadmin", "nclient1", "nclient2"}},
        {"display name", [](SearchEditor& e) { type(e, 1, "*Smith"); }, "DisplayName",
         {"s.DisplayName LIKE ?", {"%Smith"}}, {"asmith"}},
        {"first name", [](SearchEditor& e) { type(e, 2, "Carl"); }, "FirstName",
         {"s.FirstName LIKE ?", {"Carl"}}, {"clee"}},
        {"last name", [](SearchEditor& e) { type(e, 3, "Jon*"); }, "LastName",
         {"s.LastName LIKE ?", {"Jon%"}}, {"bjones"}},
        {"DTMF id", [](SearchEditor& e) { type(e, 4, "100*"); }, "DTMFAccessID",
         {"s.DTMFAccessID LIKE ?", {"100%"}}, {"asmith", "bjones", "clee", "dfox", "gking"}},
        {"subscriber type",
         [](SearchEditor& e) {
             // The type must be chosen and its box ticked; a choice without the tick adds no
             // condition.
             e.chooseType(typeIndexOf(e, internetSubscribers));
             e.setTicked(subscriberTypeField, true);
         },
         "SubscriberType", {"s.SubscriberType = ?", {qint16(2)}}, {"inetcontact"}},
        {"type ten leaves out relay accounts",
         [](SearchEditor& e) {
             e.chooseType(typeIndexOf(e, pellanNetworkingSubscribers));
             e.setTicked(subscriberTypeField, true);
         },
         "SubscriberType", {"s.SubscriberType = ? AND s.Alias NOT LIKE 'KOBAR[_]%'", {qint16(10)}},
         {"KOBARX", "pellancontact"}},
        {"legacy mailbox", [](SearchEditor& e) { type(e, legacyMailboxField, "555*"); }, "LegacyMailbox",
         {"s.LegacyMailbox LIKE ?", {"555%"}}, {"bpartner", "clee"}},
        {"picked node serial number",
         [](SearchEditor& e) {
             // Position 0 is the only node id in the fixture database, 12345.
             e.pickNode(0);
             e.setTicked(remoteNodeIdField, true);
         },
         "RemoteNodeId", {"s.RemoteNodeId = ?", {"12345"}}, {"bpartner"}},
    };

    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The request is emptied so that each case stores only its own key.
        request().dictWhereClauses().clear();
        SearchEditor editor;
        // A new editor per case is activated from the emptied request, so earlier cases leave no
        // edits behind.
        editor.activate();
        c.edit(editor);
        editor.ok();

        EXPECT_FALSE(programState().fDialogCanceled);
        EXPECT_EQ(request().dictWhereClauses().keys(), QList<QString>{c.key});
        EXPECT_EQ(storedCondition(request().dictWhereClauses(), c.key), c.condition);
        EXPECT_EQ(searchResult(), c.aliases);
    }
    // None of the cases may write a failure to the log.
    EXPECT_FALSE(newLogText().contains(QStringLiteral("Err.Number"))) << newLogText().toStdString();
}

TEST_F(SearchEditorTest, TickedFieldsKeepTheirStarsUntilOk)
{
    SearchEditor editor;
    editor.activate();
    type(editor, 0, "a*b*");
    editor.setTicked(3, true);
    editor.setValue(2, "x"); // its box is clear: nothing is stored yet
    EXPECT_FALSE(editor.conditions().exists("FirstName"));
    // The preview keeps the stars as typed, and LastName, ticked with its default value, previews
    // as a bare star.
    EXPECT_EQ(editor.buildWhereClause(), "(s.Alias LIKE 'a*b*')  AND (s.LastName LIKE '*') ");

    editor.setTicked(2, true);
    editor.ok();

    const Dictionary& stored = request().dictWhereClauses();
    // Keys are stored in the order the boxes were ticked, so FirstName comes last.
    EXPECT_EQ(stored.keys(), (QList<QString>{"Alias", "LastName", "FirstName"}));
    EXPECT_EQ(storedCondition(stored, "Alias").values, QList<QVariant>{"a%b%"});
    // The default star becomes %, which matches every last name.
    EXPECT_EQ(storedCondition(stored, "LastName").values, QList<QVariant>{"%"});
    EXPECT_EQ(storedCondition(stored, "FirstName").values, QList<QVariant>{"x"});
}

TEST_F(SearchEditorTest, ApostrophesAndSqlTextStayPartOfTheValue)
{
    const QString typed = QStringLiteral("O'Brien'; DELETE FROM GlobalSubscriber; --");
    SearchEditor editor;
    editor.activate();
    type(editor, 1, typed);
    // The preview doubles each apostrophe, so the whole text stays inside one quoted value.
    EXPECT_EQ(editor.buildWhereClause(), "(s.DisplayName LIKE 'O''Brien''; DELETE FROM GlobalSubscriber; --') ");
    editor.ok();

    EXPECT_EQ(storedCondition(request().dictWhereClauses(), "DisplayName"),
              (BoundSql{"s.DisplayName LIKE ?", {typed}}));
    // The text is bound as a single value, so no subscriber matches and the DELETE inside it does
    // not run.
    EXPECT_EQ(searchResult(), QStringList());
    db::Recordset count = programState().connTalvo.execute(QStringLiteral("SELECT COUNT(*) FROM GlobalSubscriber"));
    // The fixture table still holds all 23 of its rows.
    EXPECT_EQ(count.fields().item(0).value().toInt(), 23);
    EXPECT_FALSE(newLogText().contains(QStringLiteral("Err.Number"))) << newLogText().toStdString();
}

TEST_F(SearchEditorTest, StartsFromTheRequestAndKeepsCancelledEditsForTheNextShowing)
{
    // HomeServer is a level condition and not an editor field: activate leaves it out of
    // conditions, and ok keeps it in the request.
    const BoundSql onTalvo1{"l.HomeServer = ?", {talvo1}};
    const BoundSql aliasPattern{"s.Alias LIKE ?", {"a%"}};
    const BoundSql typeTen{"s.SubscriberType = ? AND s.Alias NOT LIKE 'KOBAR[_]%'", {qint16(10)}};
    Dictionary& stored = request().dictWhereClauses();
    stored.add("HomeServer", QVariant::fromValue(onTalvo1));
    stored.add("Alias", QVariant::fromValue(aliasPattern));
    stored.add("SubscriberType", QVariant::fromValue(typeTen));

    SearchEditor editor;
    editor.activate();
    EXPECT_TRUE(editor.isTicked(0));
    EXPECT_EQ(editor.value(0), "a*");
    EXPECT_TRUE(editor.isTicked(subscriberTypeField));
    // The stored type ten condition selects the matching list entry, and for that type the bridge
    // rows are disabled.
    EXPECT_EQ(editor.selectedType(), typeIndexOf(editor, pellanNetworkingSubscribers));
    EXPECT_FALSE(editor.bridgeRowsEnabled());
    EXPECT_EQ(editor.conditions().keys(), (QList<QString>{"Alias", "SubscriberType"}));

    editor.setValue(0, "b*");
    editor.chooseType(typeIndexOf(editor, fullSubscribers));
    type(editor, 3, "Smith");
    editor.cancel();

    EXPECT_TRUE(programState().fDialogCanceled);
    EXPECT_EQ(stored.keys(), (QList<QString>{"HomeServer", "Alias", "SubscriberType"}));
    EXPECT_EQ(storedCondition(stored, "Alias"), aliasPattern);
    EXPECT_EQ(storedCondition(stored, "SubscriberType"), typeTen);

    // After a cancel, activate shows the cancelled edits instead of reloading the request.
    editor.activate();
    EXPECT_EQ(editor.value(0), "b*");
    EXPECT_TRUE(editor.isTicked(3));
    EXPECT_EQ(editor.value(3), "Smith");
    EXPECT_EQ(editor.selectedType(), typeIndexOf(editor, fullSubscribers));
    EXPECT_EQ(editor.buildWhereClause(),
              "(s.Alias LIKE 'b*')  AND (s.SubscriberType = '1')  AND (s.LastName LIKE 'Smith') ");

    editor.ok();
    EXPECT_EQ(stored.keys(), (QList<QString>{"HomeServer", "Alias", "SubscriberType", "LastName"}));
    EXPECT_EQ(storedCondition(stored, "Alias").values, QList<QVariant>{"b%"});
    // ok rewrites the type condition as plain equality for the full type, without the alias term
    // that type ten carries.
    EXPECT_EQ(storedCondition(stored, "SubscriberType"), (BoundSql{"s.SubscriberType = ?", {qint16(1)}}));
}

TEST_F(SearchEditorTest, NodeSerialNumberCountsOnlyOncePicked)
{
    SearchEditor editor;
    editor.activate();
    // The fixture database holds exactly one node id.
    ASSERT_EQ(editor.nodeIds(), QStringList{"12345"});

    editor.setTicked(remoteNodeIdField, true);
    // A ticked box without a picked node stores nothing, so ok leaves the request empty.
    EXPECT_FALSE(editor.conditions().exists("RemoteNodeId"));
    editor.ok();
    EXPECT_TRUE(request().dictWhereClauses().isEmpty());

    editor.pickNode(0);
    // Picking a node while the box is ticked stores the condition at once, and clearing the tick
    // removes it.
    EXPECT_EQ(storedCondition(editor.conditions(), "RemoteNodeId"), (BoundSql{"s.RemoteNodeId = ?", {"12345"}}));
    editor.setTicked(remoteNodeIdField, false);
    EXPECT_FALSE(editor.conditions().exists("RemoteNodeId"));
}

TEST_F(SearchEditorTest, AllSubscribersIsShownButNeverSent)
{
    SearchEditor editor;
    editor.activate();
    editor.setTicked(subscriberTypeField, true);
    // List position 0 previews as '-1', but ok drops that condition and clears its tick.
    EXPECT_EQ(editor.buildWhereClause(), "(s.SubscriberType = '-1') ");

    editor.ok();

    EXPECT_FALSE(editor.isTicked(subscriberTypeField));
    EXPECT_TRUE(request().dictWhereClauses().isEmpty());
}

TEST_F(SearchEditorTest, OtherTypesThanAllFullAndBridgeClearTheBridgeRows)
{
    SearchEditor editor;
    editor.activate();
    type(editor, legacyMailboxField, "555*");

    // Choosing the internet type disables the bridge rows and clears their ticks and conditions.
    // Choosing the full type enables the rows again but does not tick them again.
    editor.chooseType(typeIndexOf(editor, internetSubscribers));
    EXPECT_FALSE(editor.bridgeRowsEnabled());
    EXPECT_FALSE(editor.isTicked(legacyMailboxField));
    EXPECT_FALSE(editor.conditions().exists("LegacyMailbox"));

    editor.chooseType(typeIndexOf(editor, fullSubscribers));
    EXPECT_TRUE(editor.bridgeRowsEnabled());
    EXPECT_FALSE(editor.isTicked(legacyMailboxField));
}

TEST_F(SearchEditorTest, ResetClearsTheFieldsButNotTheLevelCondition)
{
    request().dictWhereClauses().add("HomeServer", QVariant::fromValue(BoundSql{"l.HomeServer = ?", {talvo1}}));
    request().dictWhereClauses().add("Alias", QVariant::fromValue(BoundSql{"s.Alias LIKE ?", {"n%"}}));
    SearchEditor editor;
    editor.activate();
    editor.chooseType(typeIndexOf(editor, fullSubscribers));
    editor.setTicked(subscriberTypeField, true);

    // reset empties the editor's conditions, sets every value back to a star and the type back to
    // position 0, and clears every tick. The HomeServer level condition survives in the request
    // after ok, while Alias is removed.
    editor.reset();

    EXPECT_TRUE(editor.conditions().isEmpty());
    EXPECT_EQ(editor.value(0), "*");
    EXPECT_EQ(editor.selectedType(), 0);
    for (std::size_t field = 0; field < searchFieldCount; ++field)
        EXPECT_FALSE(editor.isTicked(field)) << field;
    editor.ok();
    EXPECT_EQ(request().dictWhereClauses().keys(), QList<QString>{"HomeServer"});
}

TEST_F(SearchEditorTest, NodeListIsEmptyWithoutBridgeNetworkingOrWhenTheQueryFails)
{
    SearchEditor editor;
    editor.activate();
    type(editor, legacyMailboxField, "555*");

    // On a server without bridge networking the hidden rows search for nothing.
    programState().fBridgeNetworking = false;
    // activate reads the bridge setting again each time it is shown and clears any bridge field
    // that was ticked before.
    editor.activate();
    EXPECT_FALSE(editor.bridgeRowsShown());
    EXPECT_TRUE(editor.nodeIds().isEmpty());
    EXPECT_FALSE(editor.isTicked(legacyMailboxField));
    EXPECT_TRUE(editor.conditions().isEmpty());

    programState().fBridgeNetworking = true;
    // With the connection closed, the node query fails; activate logs the failure under its form
    // name, still shows the rows and leaves the node list empty.
    programState().connTalvo.close();
    editor.activate();
    EXPECT_TRUE(editor.bridgeRowsShown());
    EXPECT_TRUE(editor.nodeIds().isEmpty());
    EXPECT_TRUE(newLogText().contains(QStringLiteral("[dlgSearch]Form_Activate"))) << newLogText().toStdString();
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Err.Number"))) << newLogText().toStdString();
}

} // namespace
} // namespace talvo::rostavia::test
