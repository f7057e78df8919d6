/*
 * Runs deleteObject directly on runs built by runFor for several demo objects and decision sets,
 * and checks each parameter that each stored procedure received. deleteAndKeepCalls resets
 * TALVO1's controls, deletes one object, and files the server's journal and the run's directory
 * sync ticket under a label. sent() finds the first journal entry for a procedure under a label
 * and returns what it held for a parameter. The table separates a parameter sent as null from one
 * left without a value, and covers the decisions, object ids and types, directory sync,
 * ForceRemove and a value that does not convert.
 */
#include "tests/objectcontrol/delete/DeleteFixture.h"

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;

// An invalid QVariant: expected where a parameter was sent with a null value.
const QVariant sqlNull;
// The parameter was left without a value.
const std::optional<QVariant> unset;

class ProcedureParametersTest : public DeleteFixture {
protected:
    // Deletes the object and keeps the calls the server accepted for it.
    void deleteAndKeepCalls(const char* label, ObjectKind kind, const char* alias, const Decisions& decisions,
                            bool directorySync = true)
    {
        // The reset empties the journal, so each label keeps only the calls of its own delete.
        server::ServerControls::forServer(talvo1).reset();
        const auto run = runFor(kind, alias, decisions);
        std::shared_ptr<xml::XmlDocument> report;
        // Each delete must succeed; the report it fills is not examined.
        EXPECT_TRUE(deleteObject(*run, directorySync, report).deleted) << label;
        calls.insert(QLatin1String(label), server::ServerControls::forServer(talvo1).journal());
        // Kept so the ticket sent to sp_DeleteSubscriber can be compared with the one in the run's
        // context.
        tickets.insert(QLatin1String(label), run->context.value(K::DirectorySyncTicket_Delete));
    }

    std::optional<QVariant> sent(const char* label, const char* procedure, const char* parameter) const
    {
        // Only the first call of a procedure under the label is looked at.
        for (const server::JournalEntry& entry : calls.value(QLatin1String(label)))
            if (entry.procedure == QLatin1String(procedure))
                return entry.sent(QLatin1String(parameter));
        // A missing procedure fails the test and returns unset, so the caller's comparison reports
        // as well.
        ADD_FAILURE() << label << " did not call " << procedure;
        return unset;
    }

    QMap<QString, QList<server::JournalEntry>> calls;
    QMap<QString, QString> tickets;
};

TEST_F(ProcedureParametersTest, EachProcedureReceivesTheObjectAndTheDecisionsAsTheServerExpectsThem)
{
    const QString alice = talvo1Id(ObjectKind::Subscriber, "asmith");
    const QString dana = talvo1Id(ObjectKind::Subscriber, "dfox");
    const QString sales = talvo1Id(ObjectKind::CallHandler, "salesch");
    const QString operatorHandler = talvo1Id(ObjectKind::CallHandler, "operatorch");
    const QString goodbye = talvo1Id(ObjectKind::CallHandler, "goodbyech");
    const QString byLastName = talvo1Id(ObjectKind::DirectoryHandler, "directorybylastname");

    deleteAndKeepCalls("alice", ObjectKind::Subscriber, "asmith", {});
    deleteAndKeepCalls("sales", ObjectKind::CallHandler, "salesch", {});
    Decisions unusual;
    // Expected to send a null new owner id with type 2.
    unusual.owner = decisionOf(actionNoAction, {}, objecttypePublicDistributionList); // a kind, nothing picked
    unusual.callerInput = decisionOf(actionIgnoreKey);
    // Sends the sales id as the destination, with a null type because the type given is 0.
    unusual.afterMessage = decisionOf(actionHangup, QStringLiteral("Sales"), 0, sales); // picked, then left
    unusual.directoryHandler =
        decisionOf(actionSendCallerTo, QStringLiteral("Directory"), objecttypeDirectoryHandler, byLastName,
                   QStringLiteral("AD"));
    deleteAndKeepCalls("dana", ObjectKind::Subscriber, "dfox", unusual);
    deleteAndKeepCalls("amis", ObjectKind::Subscriber, "amiscontact", {});
    deleteAndKeepCalls("bridge", ObjectKind::Subscriber, "bpartner", {});
    deleteAndKeepCalls("internet", ObjectKind::Subscriber, "inetcontact", {});
    // Without directory sync, sp_DeleteSubscriber gets no value at all for DirectorySync,
    // DirectorySyncTicket or ForceRemove.
    deleteAndKeepCalls("moved vpim", ObjectKind::Subscriber, "vpimcontact", {}, false);
    Decisions badId;
    // An id that cannot be converted leaves @SubExitObjectId without a value, while its type is
    // still sent and the delete still succeeds.
    badId.subscriberExit.strObjectId = QStringLiteral("not an id");
    deleteAndKeepCalls("bad id", ObjectKind::Subscriber, "gking", badId);

    const struct {
        const char* label;
        const char* procedure;
        const char* parameter;
        std::optional<QVariant> expected;
    } cases[] = {
        {"alice", "sp_ChangeOwner", "@PrevOwnerObjectId", alice},
        {"alice", "sp_ChangeOwner", "@NewOwnerObjectId", talvo1Id(ObjectKind::Subscriber, "bjones")},
        {"alice", "sp_ChangeOwner", "@NewOwnerObjectIdType", 1},
        {"alice", "sp_changeRecipient", "@PrevRecipientObjectId", alice},
        {"alice", "sp_changeRecipient", "@NewRecipientObjectId", talvo1Id(ObjectKind::PublicList, "salesteam")},
        {"alice", "sp_changeRecipient", "@NewRecipientObjectIdType", 2},
        {"dana", "sp_ChangeOwner", "@NewOwnerObjectId", sqlNull},
        {"dana", "sp_ChangeOwner", "@NewOwnerObjectIdType", 2},

        {"alice", "sp_PreDeleteObject", "@ObjectId", alice},
        {"alice", "sp_PreDeleteObject", "@ObjectType", 1},
        {"sales", "sp_PreDeleteObject", "@ObjectId", sales},
        {"sales", "sp_PreDeleteObject", "@ObjectType", 3},
        {"alice", "sp_PreDeleteObject", "@CallerInputAction", 2},
        {"alice", "sp_PreDeleteObject", "@CallerInputConversationName", QStringLiteral("PHTransfer")},
        {"alice", "sp_PreDeleteObject", "@CallerInputDestObjectId", operatorHandler},
        {"alice", "sp_PreDeleteObject", "@CallerInputDestObjectIdType", 3},
        {"dana", "sp_PreDeleteObject", "@CallerInputAction", 0},
        {"alice", "sp_PreDeleteObject", "@AfterMessageAction", 1},
        {"alice", "sp_PreDeleteObject", "@AfterMessageConversationName", QString()},
        {"alice", "sp_PreDeleteObject", "@AfterMessageDestObjectId", sqlNull},
        {"alice", "sp_PreDeleteObject", "@AfterMessageDestObjectIdType", sqlNull},
        {"dana", "sp_PreDeleteObject", "@AfterMessageDestObjectId", sales},
        {"dana", "sp_PreDeleteObject", "@AfterMessageDestObjectIdType", sqlNull},
        {"alice", "sp_PreDeleteObject", "@AfterGreetingAction", 2},
        {"alice", "sp_PreDeleteObject", "@AfterGreetingConversationName", QStringLiteral("GreetingsAdministrator")},
        {"alice", "sp_PreDeleteObject", "@AfterGreetingDestObjectId", sqlNull},
        {"alice", "sp_PreDeleteObject", "@AfterGreetingDestObjectIdType", sqlNull},
        {"alice", "sp_PreDeleteObject", "@SubExitAction", 2},
        {"alice", "sp_PreDeleteObject", "@SubExitConversationName", QStringLiteral("PHGreeting")},
        {"alice", "sp_PreDeleteObject", "@SubExitObjectId", goodbye},
        {"alice", "sp_PreDeleteObject", "@SubExitObjectIdType", 3},
        {"alice", "sp_PreDeleteObject", "@NameLookupHandlerExitAction", 1},
        {"dana", "sp_PreDeleteObject", "@NameLookupHandlerExitAction", 2},
        {"dana", "sp_PreDeleteObject", "@NameLookupHandlerExitConversationName", QStringLiteral("AD")},
        {"dana", "sp_PreDeleteObject", "@NameLookupHandlerExitObjectId", byLastName},
        {"dana", "sp_PreDeleteObject", "@NameLookupHandlerExitObjectIdType", 6},

        {"alice", "sp_DeleteSubscriber", "@SubscriberObjectId", alice},
        {"alice", "sp_DeleteSubscriber", "@DirectorySync", true},
        {"alice", "sp_DeleteSubscriber", "@ForceRemove", unset},
        {"internet", "sp_DeleteSubscriber", "@ForceRemove", unset},
        {"amis", "sp_DeleteSubscriber", "@ForceRemove", true},
        {"bridge", "sp_DeleteSubscriber", "@ForceRemove", true},
        {"moved vpim", "sp_DeleteSubscriber", "@DirectorySync", unset},
        {"moved vpim", "sp_DeleteSubscriber", "@DirectorySyncTicket", unset},
        {"moved vpim", "sp_DeleteSubscriber", "@ForceRemove", unset},
        {"sales", "sp_DeleteCallHandler", "@CallHandlerObjectId", sales},
        // A value that does not convert leaves its parameter without one; the call goes on.
        {"bad id", "sp_PreDeleteObject", "@SubExitObjectId", unset},
        {"bad id", "sp_PreDeleteObject", "@SubExitObjectIdType", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.procedure + " " + c.parameter);
        // unset and sqlNull compare unequal here: a nullopt is not the same as an optional holding
        // an invalid QVariant.
        EXPECT_EQ(sent(c.label, c.procedure, c.parameter), c.expected);
    }
    // The ticket alice's run stored in its context is the one sent with her removal.
    EXPECT_EQ(sent("alice", "sp_DeleteSubscriber", "@DirectorySyncTicket"), QVariant(tickets.value("alice")));
    // The failed conversion of the bad id is logged with its error number and the parameter's
    // name.
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Err.Number = 3421 Err.Description = @SubExitObjectId: ")));

    // The decisions go the same way whatever the object.
    for (const server::JournalEntry& entry : calls.value(QStringLiteral("alice"))) {
        if (entry.procedure != QLatin1String("sp_PreDeleteObject"))
            continue;
        // Skips the first two arguments, the object id and type, which differ between alice and
        // sales; every decision parameter after them must match what the sales delete sent.
        for (const db::ArgumentValue& argument : entry.arguments.mid(2))
            EXPECT_EQ(sent("sales", "sp_PreDeleteObject", argument.name.toLatin1().constData()), argument.value)
                << argument.name.toStdString();
    }
}

} // namespace
} // namespace talvo::objectcontrol::test
