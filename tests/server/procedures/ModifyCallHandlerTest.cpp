/*
 * Tests the procedures that change a call handler's menu keys, its own settings and its contact
 * rules, all on the primary call handler of a subscriber made in the constructor. modifyKey and
 * the sp_ModifyCallhandler calls pass only the parameters under test. The checks read the columns
 * back to show three things: omitted parameters leave their columns alone, a new action replaces
 * the whole old target, and an unknown handler, alias or schedule fails with ErrorsInCommand. The
 * last test runs sp_ModifyContactRule inside explicit transactions of the session.
 */
#include "tests/server/procedures/SubscriberServerFixture.h"

#include <QDateTime>

namespace talvo::test {
namespace {

class ModifyCallHandlerTest : public SubscriberServerFixture {
protected:
    ModifyCallHandlerTest()
    {
        // Every test works on asmith's primary call handler.
        callHandler = primaryCallHandlerOf(createSubscriber(QStringLiteral("asmith"), QStringLiteral("1001")));
    }

    void modifyKey(const QString& parentId, const QList<db::ArgumentValue>& settings)
    {
        // The call always addresses key "0", and the settings are appended after the alias and the
        // parent.
        call(QStringLiteral("sp_ModifyMenuEntry"),
             QList<db::ArgumentValue>{{QStringLiteral("@Alias"), QStringLiteral("0")},
                                      {QStringLiteral("@ParentObjectId"), parentId}} +
                 settings);
    }

    QVariantList key(const char* alias)
    {
        // Answers the key's five columns, or an empty list when the handler has no key with that
        // alias.
        return run(QStringLiteral(
                       "SELECT Locked, Action, ConversationName, DestinationObjectId, DestinationObjectIdType "
                       "FROM MenuEntry WHERE ParentObjectId = ? AND Alias = ?"),
                   {callHandler, QLatin1String(alias)})
            .rows.value(0);
    }

    QVariantList afterMessage()
    {
        // Answers the handler's four after-message columns, or an empty list if its row is
        // missing.
        return run(QStringLiteral("SELECT AfterMessageAction, AfterMessageConversation, AfterMessageObjectId, "
                                  "AfterMessageObjectIdType FROM CallHandler WHERE CallHandlerObjectId = ?"),
                   {callHandler})
            .rows.value(0);
    }

    QString callHandler;
};

TEST_F(ModifyCallHandlerTest, AKeyTakesItsSettingsAndAnActionAlwaysWithItsTarget)
{
    const QString supportHandler = QStringLiteral("{0F000000-0000-0000-0000-000000000011}");
    modifyKey(callHandler, {{QStringLiteral("@Locked"), true},
                            {QStringLiteral("@Action"), 2},
                            {QStringLiteral("@ConversationName"), QStringLiteral("PHGreeting")},
                            {QStringLiteral("@DestinationObjectId"), supportHandler},
                            {QStringLiteral("@DestinationObjectIdType"), 3}});
    // All five given values are stored as they were passed.
    EXPECT_EQ(key("0"), (QVariantList{true, 2, QStringLiteral("PHGreeting"), supportHandler, 3}));

    // No action given: the action stays as it is.
    modifyKey(callHandler, {{QStringLiteral("@Locked"), false}});
    EXPECT_EQ(key("0"), (QVariantList{false, 2, QStringLiteral("PHGreeting"), supportHandler, 3}));

    // An action without a target (the agency's "ignore") keeps nothing of the old target.
    modifyKey(callHandler, {{QStringLiteral("@Locked"), 1},
                            {QStringLiteral("@Action"), 0},
                            {QStringLiteral("@ConversationName"), QVariant()},
                            {QStringLiteral("@DestinationObjectId"), QVariant()},
                            {QStringLiteral("@DestinationObjectIdType"), QVariant()}});
    EXPECT_EQ(key("0"), (QVariantList{true, 0, QVariant(), QVariant(), QVariant()}));
    // Key "*" of the same handler is untouched by the changes to key "0", and its Locked is null.
    EXPECT_EQ(key("*"), (QVariantList{QVariant(), 0, QVariant(), QVariant(), QVariant()}));
}

TEST_F(ModifyCallHandlerTest, AKeyOfAnUnknownHandlerOrAliasIsAnError)
{
    EXPECT_EQ(failureNumberOf([&] {
                  // A key "0" of operatorHandler cannot be changed this way.
                  modifyKey(operatorHandler, {{QStringLiteral("@Action"), 1}});
              }),
              db::ErrorNumber::ErrorsInCommand);
    EXPECT_EQ(failureNumberOf([&] {
                  // An empty parent id fails as well.
                  modifyKey(QStringLiteral(""), {{QStringLiteral("@Action"), 1}});
              }),
              db::ErrorNumber::ErrorsInCommand);
    EXPECT_EQ(failureNumberOf([&] {
                  // The call with alias 9 on asmith's handler fails.
                  call(QStringLiteral("sp_ModifyMenuEntry"), {{QStringLiteral("@Alias"), QStringLiteral("9")},
                                                              {QStringLiteral("@ParentObjectId"), callHandler},
                                                              {QStringLiteral("@Action"), 1}});
              }),
              db::ErrorNumber::ErrorsInCommand);
}

TEST_F(ModifyCallHandlerTest, TheHandlerTakesItsSettingsAndItsScheduleByName)
{
    call(QStringLiteral("sp_ModifyCallhandler"),
         {{QStringLiteral("@CallhandlerObjectId"), callHandler},
          {QStringLiteral("@EditMsg"), false},
          {QStringLiteral("@MaxMsgLen"), 120},
          {QStringLiteral("@OneKeyDelay"), QVariant()},
          {QStringLiteral("@SendUrgentMsg"), 1},
          {QStringLiteral("@ScheduleObjectName"), QStringLiteral("weekdays")},
          {QStringLiteral("@AfterMessageAction"), 2},
          {QStringLiteral("@AfterMessageConversation"), QStringLiteral("PHTransfer")},
          {QStringLiteral("@AfterMessageObjectId"), operatorHandler},
          {QStringLiteral("@AfterMessageObjectIdType"), 3}});
    // The schedule is looked up by name and stored as the fixture's weekdays id, and the null
    // OneKeyDelay is stored as null.
    EXPECT_EQ(run(QStringLiteral("SELECT EditMsg, MaxMsgLen, OneKeyDelay, SendUrgentMsg, ScheduleObjectId "
                                 "FROM CallHandler WHERE CallHandlerObjectId = ?"),
                  {callHandler})
                  .rows,
              (QList<QVariantList>{{false, 120, QVariant(), 1, weekdays}}));
    EXPECT_EQ(afterMessage(), (QVariantList{2, QStringLiteral("PHTransfer"), operatorHandler, 3}));

    // Only the action is passed. Action 1 clears the conversation, object and type, while the
    // omitted MaxMsgLen keeps 120.
    call(QStringLiteral("sp_ModifyCallhandler"),
         {{QStringLiteral("@CallhandlerObjectId"), callHandler}, {QStringLiteral("@AfterMessageAction"), 1}});
    EXPECT_EQ(afterMessage(), (QVariantList{1, QVariant(), QVariant(), QVariant()}));
    EXPECT_EQ(
        firstColumn(QStringLiteral("SELECT MaxMsgLen FROM CallHandler WHERE CallHandlerObjectId = ?"), {callHandler}),
        QVariantList{120});
}

TEST_F(ModifyCallHandlerTest, AnUnknownHandlerOrScheduleIsAnError)
{
    // The first argument list names a handler id that no handler has. The second names a schedule
    // "Weekends" that no schedule has, beside an otherwise valid MaxMsgLen.
    const QList<QList<db::ArgumentValue>> refused = {
        {{QStringLiteral("@CallhandlerObjectId"), QStringLiteral("{0F000000-0000-0000-0000-0000000000FF}")}},
        {{QStringLiteral("@CallhandlerObjectId"), callHandler},
         {QStringLiteral("@MaxMsgLen"), 60},
         {QStringLiteral("@ScheduleObjectName"), QStringLiteral("Weekends")}},
    };
    for (const QList<db::ArgumentValue>& arguments : refused)
        EXPECT_EQ(failureNumberOf([&] { call(QStringLiteral("sp_ModifyCallhandler"), arguments); }),
                  db::ErrorNumber::ErrorsInCommand);
    // MaxMsgLen stays at 300, so the failed call with the unknown schedule wrote nothing of its
    // 60.
    EXPECT_EQ(
        firstColumn(QStringLiteral("SELECT MaxMsgLen FROM CallHandler WHERE CallHandlerObjectId = ?"), {callHandler}),
        QVariantList{300});
}

TEST_F(ModifyCallHandlerTest, TheImportLetsTheAlternateContactRuleNeverExpireInsideItsTransaction)
{
    const QDateTime expiry(QDate(2027, 1, 1), QTime(0, 0));
    // Every contact rule of the handler gets the same expiry, so the one cleared later stands out.
    run(QStringLiteral("UPDATE ContactRule SET TimeExpires = ? WHERE ParentObjectId = ?"), {expiry, callHandler});
    // The alias is given in lower case while the stored rule is "Alternate", so the match ignores
    // case.
    const QList<db::ArgumentValue> arguments = {{QStringLiteral("@Alias"), QStringLiteral("alternate")},
                                                {QStringLiteral("@ParentObjectId"), callHandler},
                                                {QStringLiteral("@TimeExpires"), QVariant()}};
    const QString expiries =
        QStringLiteral("SELECT Alias, TimeExpires FROM ContactRule WHERE ParentObjectId = ? ORDER BY rowid");

    session->beginTransaction();
    call(QStringLiteral("sp_ModifyContactRule"), arguments);
    // Rolling back must undo the change: across all contact rules, only the template's three
    // remain without an expiry.
    session->rollbackTransaction();
    EXPECT_EQ(count(QStringLiteral("ContactRule WHERE TimeExpires IS NULL")), 3); // the template's only

    session->beginTransaction();
    call(QStringLiteral("sp_ModifyContactRule"), arguments);
    session->commitTransaction();
    // After the commit, only Alternate has no expiry, with rows in rowid order.
    EXPECT_EQ(run(expiries, {callHandler}).rows, (QList<QVariantList>{{QStringLiteral("Standard"), expiry},
                                                                      {QStringLiteral("Alternate"), QVariant()},
                                                                      {QStringLiteral("OffHours"), expiry}}));

    // The same call for operatorHandler fails.
    EXPECT_EQ(failureNumberOf([&] {
                  call(QStringLiteral("sp_ModifyContactRule"), {{QStringLiteral("@Alias"), QStringLiteral("Alternate")},
                                                                {QStringLiteral("@ParentObjectId"), operatorHandler}});
              }),
              db::ErrorNumber::ErrorsInCommand);
}

} // namespace
} // namespace talvo::test
