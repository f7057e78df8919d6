/*
 * Tests the name tables of classGlobals reached through objGlobals(). Custom actions, operations
 * and tables map an index to a name, and an out-of-range index yields an error text that names the
 * value and the enum. It also tests getConversation, the key that classChangedObjects builds from
 * its fields, and classTVC's default values and Qt gadget properties.
 */
#include "objectcontrol/interface/classTVC.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

namespace talvo::objectcontrol::test {
namespace {

TEST(NameTablesTest, LookUpsNameEveryValueAndSayWhenOneIsOutOfRange)
{
    const classGlobals& names = objGlobals();
    const struct {
        QString actual;
        const char* expected;
    } cases[] = {
        {names.getCustomAction(0), "Ignore Key"},
        {names.getCustomAction(3), "Three NOT USED*******"},
        {names.getCustomAction(15), "No Action"},
        {names.getCustomAction(16), "******ERROR****** nCustomAction =  16 is not within the bounds of enumCustomActions"},
        {names.getCustomAction(-1), "******ERROR****** nCustomAction = -1 is not within the bounds of enumCustomActions"},
        {names.getOperation(5), "DebugInfo"},
        {names.getOperation(8), "******ERROR****** nOperation =  8 is not within the bounds of enumOperations"},
        {names.getTable(0), ""},
        {names.getTable(7), "DistributionList"},
    };
    // In the error text, a non-negative value has an extra space before it, where a minus sign
    // would go: 16 follows two spaces and -1 follows one.
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual.toStdString(), expected);
}

TEST(NameTablesTest, ConversationFollowsTheActionAndTurnsALiveRecordIntoSendCallerTo)
{
    const struct {
        qint32 action;
        qint32 objectType;
        const char* conversation;
        qint32 actionAfter;
    } cases[] = {
        {MarroTVC::actionSendCallerTo, MarroTVC::objecttypeCallHandler, "talvodb_no_stringval", 2},
        {MarroTVC::actionSendCallerTo, MarroTVC::objecttypeSubscriber, "", 2},
        {MarroTVC::actionGreetingsAdministrator, 0, "GreetingsAdministrator", 6},
        {MarroTVC::actionSignIn, 0, "SubSignIn", 7},
        {MarroTVC::actionStartLiveRecord, MarroTVC::objecttypeCallHandler, "", 2},
        {MarroTVC::actionHangup, 0, "", 1},
    };
    // Each case is copied because getConversation may rewrite the action it is given. The
    // actionAfter column shows start-live-record on a call handler coming back as 2, the same
    // value that send-caller-to ends with.
    for (auto c : cases) {
        EXPECT_EQ(objGlobals().getConversation(c.action, c.objectType).toStdString(), c.conversation);
        EXPECT_EQ(c.action, c.actionAfter);
    }
}

TEST(NameTablesTest, RecordsStartEmptyAndAreReachableByPropertyName)
{
    // The key joins operation, table and object id with underscores. A default record therefore
    // gives 0_0_ with an empty id, and 1, 1 and {A} give 1_1_{A}.
    EXPECT_EQ(classChangedObjects().generateKey(), QStringLiteral("0_0_"));
    classChangedObjects change;
    change.nOperation = 1;
    change.nTable = 1;
    change.strObjectId = QStringLiteral("{A}");
    EXPECT_EQ(change.generateKey(), QStringLiteral("1_1_{A}"));

    classTVC decision;
    EXPECT_EQ(decision.nCustomAction, MarroTVC::actionNoAction);
    const QMetaObject& type = classTVC::staticMetaObject;
    // strConversation is found by name through the meta-object, so the write only lands if the
    // field is declared as a property of the gadget.
    const QMetaProperty conversation = type.property(type.indexOfProperty("strConversation"));
    conversation.writeOnGadget(&decision, QStringLiteral("PHGreeting"));
    EXPECT_EQ(decision.strConversation, QStringLiteral("PHGreeting"));
}

} // namespace
} // namespace talvo::objectcontrol::test
