/*
 * Checks how `carryReference` turns a source action reference into the one written on the
 * destination, given the conversations in play and the destination's decision. Each case compares
 * the four values as `shown` prints them. The operator and goodbye handlers keep their alias and
 * are looked up on TALVO2, as is the by-last-name directory handler, but only for caller-input
 * conversations. Handlers of the source's own, other subscribers, interview handlers and a missing
 * target take the decision. A hang-up and a conversation with no target pass unchanged. A decision
 * with no object gives empty conversation text and Null ids.
 */
#include "objectcontrol/move/ReferenceRule.h"
#include "tests/objectcontrol/move/MoveFixture.h"

namespace talvo::objectcontrol::test {
namespace {

// Each value as a report would show it, Null apart from the empty text.
QStringList shown(const ActionReference& reference)
{
    // Null prints as "NULL", so it stays apart from empty text, as the case with a decision that
    // has no object needs.
    QStringList values;
    for (const QVariant& value : {reference.action, reference.conversation, reference.targetId, reference.targetType})
        values.append(value.isNull() ? QStringLiteral("NULL") : value.toString());
    return values;
}

class ReferenceRuleTest : public MoveFixture {
protected:
    // Demo ids of an alias on TALVO1 and on TALVO2.
    QString onSource(ObjectKind kind, const char* alias) const { return idOf(talvo1, kind, QLatin1String(alias)); }
    QString onDestination(ObjectKind kind, const char* alias) const { return idOf(talvo2, kind, QLatin1String(alias)); }
};

TEST_F(ReferenceRuleTest, StandardHandlersAreFoundByAliasAndEveryOtherTargetTakesTheDecision)
{
    // The decision sends callers to the help desk's PHTransfer conversation. `decided` is how a
    // reference that takes it is shown.
    const classTVC toHelpDesk = decisionOf(actionSendCallerTo, QStringLiteral("Help Desk"), objecttypeCallHandler,
                                           helpDesk, QStringLiteral("PHTransfer"));
    const QStringList decided{QStringLiteral("2"), QStringLiteral("PHTransfer"), helpDesk, QStringLiteral("3")};
    const QString sendTo = QString::number(actionSendCallerTo);
    // Builds a send-to reference with the given conversation, target and target type.
    const auto sendingTo = [](const char* conversation, const QString& target, int type) {
        return ActionReference{actionSendCallerTo, QLatin1String(conversation), target, type};
    };
    // Each case gives the source reference, the conversation list it is judged against, the
    // decision and the four values expected.
    const struct {
        const char* name;
        ActionReference source;
        const QStringList& conversations;
        classTVC decision;
        QStringList carried;
    } cases[] = {
        {"hang up", {actionHangup, {}, {}, {}}, callHandlerConversations, toHelpDesk, {"1", "NULL", "NULL", "NULL"}},
        {"the operator",
         sendingTo("PHTransfer", onSource(ObjectKind::CallHandler, "operatorch"), 3),
         callHandlerConversations,
         toHelpDesk,
         {sendTo, "PHTransfer", onDestination(ObjectKind::CallHandler, "operatorch"), "3"}},
        {"the goodbye handler, conversation in lower case",
         sendingTo("phgreeting", onSource(ObjectKind::CallHandler, "goodbyech"), 3),
         callHandlerConversations,
         toHelpDesk,
         {sendTo, "phgreeting", onDestination(ObjectKind::CallHandler, "goodbyech"), "3"}},
        {"a handler of the source's own", sendingTo("PHTransfer", onSource(ObjectKind::CallHandler, "supportch"), 3),
         callHandlerConversations, toHelpDesk, decided},
        {"another subscriber", sendingTo("PHGreeting", onSource(ObjectKind::PrimaryCallHandler, "bjones"), 3),
         callHandlerConversations, toHelpDesk, decided},
        {"a directory handler where only call handlers are re-pointed",
         sendingTo("AD", onSource(ObjectKind::DirectoryHandler, "directorybylastname"), 6),
         callHandlerConversations,
         toHelpDesk,
         {sendTo, "AD", onSource(ObjectKind::DirectoryHandler, "directorybylastname"), "6"}},
        {"the standard directory handler from a caller-input key",
         sendingTo("AD", onSource(ObjectKind::DirectoryHandler, "directorybylastname"), 6),
         callerInputConversations,
         toHelpDesk,
         {sendTo, "AD", onDestination(ObjectKind::DirectoryHandler, "directorybylastname"), "6"}},
        {"an interview handler from a caller-input key",
         sendingTo("CHInterview", onSource(ObjectKind::InterviewHandler, "surveyih"), 5), callerInputConversations,
         toHelpDesk, decided},
        {"no target",
         {actionSendCallerTo, QStringLiteral("PHTransfer"), {}, {}},
         callHandlerConversations,
         toHelpDesk,
         decided},
        {"a conversation without a target",
         {actionSendCallerTo, QStringLiteral("GreetingsAdministrator"), {}, {}},
         callHandlerConversations,
         toHelpDesk,
         {sendTo, "GreetingsAdministrator", "NULL", "NULL"}},
        {"a decision without an object",
         sendingTo("PHTransfer", onSource(ObjectKind::CallHandler, "supportch"), 3),
         callHandlerConversations,
         decisionOf(actionTakeMessage),
         {"4", "", "NULL", "NULL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is passed empty in every case.
        EXPECT_EQ(shown(carryReference(c.source, c.conversations, c.decision, source, destination, {})), c.carried);
    }

    // A standard handler that the destination lacks cannot be found there.
    destination.execute(QStringLiteral("UPDATE CallHandler SET Alias = 'operator' WHERE Alias = 'operatorch'"));
    // With no match on the destination, the reference takes the decision.
    EXPECT_EQ(shown(carryReference(sendingTo("PHTransfer", onSource(ObjectKind::CallHandler, "operatorch"), 3),
                                   callHandlerConversations, toHelpDesk, source, destination, {})),
              decided);
}

} // namespace
} // namespace talvo::objectcontrol::test
