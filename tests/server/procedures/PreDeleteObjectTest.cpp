/*
 * Tests sp_PreDeleteObject, which, before an object is deleted, points the rows that send callers
 * to it at the administrator's decisions and reports each row it changed. The five decisions go in
 * as twenty parameters that decisionArguments builds from the decisions table. Each ReferenceCase
 * inserts one referring row of a given kind, and the parameterized test checks both the reported
 * row and the action columns that row now holds. The other tests check what must not change, the
 * shape of an empty result, and the declared parameters.
 */
#include "tests/server/procedures/SubscriberServerFixture.h"
#include "tests/support/NamedAsPrinted.h"

namespace talvo::test {
namespace {

// Ids the tests refer to. The constructor makes the sales and directory handlers, and referrer is
// the id given to each inserted referring row.
const QString salesHandler = QStringLiteral("{0F000000-0000-0000-0000-0000000000A1}");
const QString directoryHandler = QStringLiteral("{0F000000-0000-0000-0000-0000000000A2}");
const QString referrer = QStringLiteral("{0F000000-0000-0000-0000-0000000000A3}");
const QString replacementHandler = QStringLiteral("{0F000000-0000-0000-0000-0000000000A4}");

// An action as its four columns or parameters hold it: action, conversation, object, type.
using Action = QVariantList;

// The administrator's five decisions, each different so that a case shows which one it took.
const Action callerInput{2, QStringLiteral("PHTransfer"), replacementHandler, 3};
const Action afterMessage{1, QString(), QVariant(), QVariant()};
const Action afterGreeting{6, QStringLiteral("GreetingsAdministrator"), QVariant(), QVariant()};
const Action subscriberExit{2, QStringLiteral("PHGreeting"), replacementHandler, 3};
const Action directoryExit{2, QStringLiteral("AD"), directoryHandler, 6};

// One decision's parameter names: a prefix, the suffix of its object parameter, and the action
// whose four values the parameters take.
struct DecisionParameters {
    const char* prefix;
    const char* object;
    const Action* action;
};

const DecisionParameters decisions[] = {
    {"@CallerInput", "DestObjectId", &callerInput},
    {"@AfterMessage", "DestObjectId", &afterMessage},
    {"@AfterGreeting", "DestObjectId", &afterGreeting},
    {"@SubExit", "ObjectId", &subscriberExit},
    {"@NameLookupHandlerExit", "ObjectId", &directoryExit},
};

// Builds four arguments per decision in the order of decisions, 20 in all. For "@SubExit" the
// names are @SubExitAction, @SubExitConversationName, @SubExitObjectId and @SubExitObjectIdType,
// and they take the four values of subscriberExit in turn.
QList<db::ArgumentValue> decisionArguments()
{
    QList<db::ArgumentValue> arguments;
    for (const DecisionParameters& decision : decisions) {
        const QString prefix = QLatin1String(decision.prefix);
        const QString object = prefix + QLatin1String(decision.object);
        const QStringList names{prefix + QStringLiteral("Action"), prefix + QStringLiteral("ConversationName"), object,
                                object + QStringLiteral("Type")};
        for (int i = 0; i < names.size(); ++i)
            arguments.append({names[i], (*decision.action)[i]});
    }
    return arguments;
}

// A row that sends callers to the subscriber's primary call handler: the statement that
// makes it (its markers take the row, then the handler), its action columns, the decision it takes and
// the row the procedure reports for it.
struct ReferenceCase {
    const char* name;
    const char* insert;
    // Together with keyColumn, locates the inserted row again so its action columns can be read.
    const char* table;
    const char* keyColumn;
    // The column list that is read back and compared with the four values of decision.
    const char* actionColumns;
    const Action* decision;
    QVariantList reported; // nOperation, nTableId, nObjectType
};

// gtest prints a case by its name.
void PrintTo(const ReferenceCase& reference, std::ostream* out)
{
    *out << reference.name;
}

// One case per kind of referring row. Each insert sets only the columns that make the row point at
// asmith's handler with action 2.
const ReferenceCase referenceCases[] = {
    {"caller-input key",
     "INSERT INTO MenuEntry (MenuEntryObjectId, ParentObjectId, Alias, Action, DestinationObjectId) "
     "VALUES (?, talvo_new_guid(), '5', 2, ?)",
     "MenuEntry", "MenuEntryObjectId", "Action, ConversationName, DestinationObjectId, DestinationObjectIdType",
     &callerInput, {2, 3, 90}},
    {"after-message of a call handler",
     "INSERT INTO CallHandler (CallHandlerObjectId, IsPrimary, AfterMessageAction, AfterMessageObjectId) "
     "VALUES (?, 0, 2, ?)",
     "CallHandler", "CallHandlerObjectId",
     "AfterMessageAction, AfterMessageConversation, AfterMessageObjectId, AfterMessageObjectIdType", &afterMessage,
     {1, 1, 3}},
    {"after-message of an interview handler",
     "INSERT INTO InterviewHandler (InterviewHandlerObjectId, AfterMessageAction, AfterMessageObjectId) "
     "VALUES (?, 2, ?)",
     "InterviewHandler", "InterviewHandlerObjectId",
     "AfterMessageAction, AfterMessageConversation, AfterMessageObjectId, AfterMessageObjectIdType", &afterMessage,
     {1, 2, 5}},
    {"after-greeting",
     "INSERT INTO MessagingRule (MessagingRuleObjectId, ParentObjectId, Alias, Action, DestinationObjectId) "
     "VALUES (?, talvo_new_guid(), 'Standard', 2, ?)",
     "MessagingRule", "MessagingRuleObjectId", "Action, ConversationName, DestinationObjectId, DestinationObjectIdType",
     &afterGreeting, {3, 4, 91}},
    {"subscriber exit",
     "INSERT INTO Subscriber (SubscriberObjectId, Alias, ExitAction, ExitObjectId) VALUES (?, 'bjones', 2, ?)",
     "Subscriber", "SubscriberObjectId", "ExitAction, ExitConversation, ExitObjectId, ExitObjectIdType",
     &subscriberExit, {6, 5, 1}},
    {"directory-handler exit",
     "INSERT INTO NameLookupHandler (NameLookupHandlerObjectId, ExitAction, ExitObjectId) VALUES (?, 2, ?)",
     "NameLookupHandler", "NameLookupHandlerObjectId", "ExitAction, ExitConversation, ExitObjectId, ExitObjectIdType",
     &directoryExit, {7, 6, 6}},
};

class PreDeleteObjectTest : public SubscriberServerFixture {
protected:
    PreDeleteObjectTest()
    {
        asmith = createSubscriber(QStringLiteral("asmith"), QStringLiteral("1001"));
        asmithHandler = primaryCallHandlerOf(asmith);
        insert("CallHandler", {{"CallHandlerObjectId", salesHandler}, {"Alias", "salesch"}, {"IsPrimary", 0}});
        insert("NameLookupHandler",
               {{"NameLookupHandlerObjectId", directoryHandler}, {"Alias", "directorybylastname"}});
    }

    db::ResultSet preDelete(const QString& objectId, int objectType, const QList<db::ArgumentValue>& decisionArguments)
    {
        return call(QStringLiteral("sp_PreDeleteObject"),
                    QList<db::ArgumentValue>{{QStringLiteral("@ObjectId"), objectId},
                                             {QStringLiteral("@ObjectType"), objectType}} +
                        decisionArguments);
    }

    QVariantList keyDestination(const QString& menuEntry)
    {
        return run(QStringLiteral("SELECT Action, DestinationObjectId FROM MenuEntry WHERE MenuEntryObjectId = ?"),
                   {menuEntry})
            .rows.value(0);
    }

    QString asmith;
    QString asmithHandler;
};

class PreDeleteReferenceTest : public PreDeleteObjectTest, public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(PreDeleteReferenceTest, ASubscribersReferenceTakesItsDecisionAndIsReported)
{
    const ReferenceCase& reference = GetParam();
    // The referring row points at asmith's primary call handler.
    run(QLatin1String(reference.insert), {referrer, asmithHandler});

    // Deleting asmith as object type 1 reaches the references to its primary call handler.
    const db::ResultSet changed = preDelete(asmith, 1, decisionArguments());

    // Exactly one row comes back: the case's three reported values followed by the referrer's id.
    EXPECT_EQ(changed.rows, (QList<QVariantList>{reference.reported + QVariantList{referrer}}));
    // Builds "SELECT <action columns> FROM <table> WHERE <key> = ?" and compares the row with this
    // kind's decision.
    EXPECT_EQ(run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(QLatin1String(reference.actionColumns), QLatin1String(reference.table),
                           QLatin1String(reference.keyColumn)),
                  {referrer})
                  .rows.value(0),
              *reference.decision);
}

INSTANTIATE_TEST_SUITE_P(EveryReferenceKind, PreDeleteReferenceTest, ::testing::ValuesIn(referenceCases),
                         NamedAsPrinted());

TEST_F(PreDeleteObjectTest, OnlyReferencesFromOtherObjectsToTheTargetChange)
{
    const QString toSales = QStringLiteral("{0F000000-0000-0000-0000-0000000000B1}");
    const QString ownKey = QStringLiteral("{0F000000-0000-0000-0000-0000000000B2}");
    const QString toOperator = QStringLiteral("{0F000000-0000-0000-0000-0000000000B3}");
    const QString insertKey = QStringLiteral("INSERT INTO MenuEntry (MenuEntryObjectId, ParentObjectId, Alias, Action, "
                                             "DestinationObjectId) VALUES (?, ?, '1', 2, ?)");
    // Three keys, all with action 2: one on asmith's handler pointing at sales, one on sales
    // pointing at itself, and one on asmith's handler pointing at the operator.
    run(insertKey, {toSales, asmithHandler, salesHandler});
    run(insertKey, {ownKey, salesHandler, salesHandler});
    run(insertKey, {toOperator, asmithHandler, operatorHandler});

    // The sales handler is passed in lower case and deleted as object type 3.
    const db::ResultSet changed = preDelete(salesHandler.toLower(), 3, decisionArguments());

    // Only the key on another handler that points at sales is reported, with the same triple as
    // the caller-input case.
    EXPECT_EQ(changed.rows, (QList<QVariantList>{{2, 3, 90, toSales}}));
    // Its destination becomes replacementHandler, and the action stays 2 because callerInput's
    // action is also 2.
    EXPECT_EQ(keyDestination(toSales), (QVariantList{2, callerInput[2]}));
    // A key belonging to the target itself keeps pointing at it.
    EXPECT_EQ(keyDestination(ownKey), (QVariantList{2, salesHandler}));
    EXPECT_EQ(keyDestination(toOperator), (QVariantList{2, operatorHandler}));
}

TEST_F(PreDeleteObjectTest, ADecisionWithoutAnActionLeavesItsReferences)
{
    run(QLatin1String(referenceCases[0].insert), {referrer, asmithHandler});

    // With no decision arguments, nothing is changed or reported.
    EXPECT_TRUE(preDelete(asmith, 1, {}).rows.isEmpty());
    EXPECT_EQ(keyDestination(referrer), (QVariantList{2, asmithHandler}));
}

TEST_F(PreDeleteObjectTest, NothingToChangeStillAnswersTheFourColumns)
{
    // salesHandler has no referring rows in this test.
    const db::ResultSet changed = preDelete(salesHandler, 3, decisionArguments());

    // The result still carries a row set with the four named columns, the last of them a GUID.
    EXPECT_TRUE(changed.hasRows);
    EXPECT_TRUE(changed.rows.isEmpty());
    EXPECT_EQ(columnNames(changed), (QStringList{QStringLiteral("nOperation"), QStringLiteral("nTableId"),
                                                 QStringLiteral("nObjectType"), QStringLiteral("ObjectID")}));
    EXPECT_EQ(changed.columns[3].type, db::DataType::Guid);
}

TEST_F(PreDeleteObjectTest, DeclaresTheObjectAndTheFiveDecisions)
{
    const QList<db::ParameterInfo> declared = session->describeProcedure(QStringLiteral("sp_PreDeleteObject"));
    // Holds 23 entries: one before @ObjectId, @ObjectId itself, index 2, then the 20 decision
    // parameters starting at index 3.
    ASSERT_EQ(declared.size(), 23);
    EXPECT_EQ(declared[1].name, QStringLiteral("@ObjectId"));
    // @ObjectId has no default, so every caller must pass it.
    EXPECT_FALSE(declared[1].hasDefault);
    QList<db::ArgumentValue> expected = decisionArguments();
    // The decision parameters must follow in the order decisionArguments builds them, each with a
    // default, so a caller may leave out any decision.
    for (int i = 0; i < expected.size(); ++i) {
        const db::ParameterInfo& parameter = declared[3 + i];
        EXPECT_EQ(parameter.name, expected[i].name);
        EXPECT_TRUE(parameter.hasDefault) << parameter.name.toStdString();
    }
    EXPECT_EQ(declared[4].type, db::DataType::VarWChar); // @CallerInputConversationName
    EXPECT_EQ(declared[16].type, db::DataType::VarChar); // @SubExitConversationName
    EXPECT_EQ(declared[17].type, db::DataType::Guid);    // @SubExitObjectId
}

} // namespace
} // namespace talvo::test
