#include "objectcontrol/interface/StreamFilePaths.h"
#include "objectcontrol/wizard/ActionTexts.h"
#include "platform/EventPump.h"
#include "server/procedures/ServerControls.h"
#include "server/sync/KvSqlChangeWriter.h"
#include "tests/objectcontrol/move/MoveFixture.h"

namespace talvo::objectcontrol::test {
namespace {

class MoveEngineTest : public MoveFixture {
protected:
    // The destination's row of the moved subscriber in the table, by its key column.
    QVariant destinationValue(const QString& sql, const QVariant& key)
    {
        return valueOf(destination, sql, {key});
    }

    QString movedId() const { return run.context.value(K::moved_ObjectId); }
    QString movedHandler() const { return run.context.value(K::moved_PCHObjectId); }

    // Action, conversation and target of the destination's key or greeting.
    QStringList actionOf(const QString& table, const QString& alias)
    {
        db::Recordset row = destination.execute(
            QStringLiteral("SELECT Action, ConversationName, DestinationObjectId, DestinationObjectIdType FROM %1 "
                           "WHERE ParentObjectId = ? AND Alias = ?")
                .arg(table),
            {movedHandler(), alias});
        QStringList values;
        for (int i = 0; i < 4; ++i)
            values.append(row.fields().item(i).value().toString());
        return values;
    }

    QStringList streamPathsOnSource(const QString& alias)
    {
        const QString subscriber = idOf(talvo1, ObjectKind::Subscriber, alias);
        const QString handler = idOf(talvo1, ObjectKind::PrimaryCallHandler, alias);
        QStringList paths;
        db::Recordset rows = source.execute(
            QStringLiteral("SELECT StreamPath FROM Subscriber WHERE SubscriberObjectId = ? UNION ALL "
                           "SELECT StreamPath FROM CallHandler WHERE CallHandlerObjectId = ? UNION ALL "
                           "SELECT StreamPath FROM MessagingRule WHERE ParentObjectId = ? UNION ALL "
                           "SELECT StreamPath FROM PersonalDList WHERE ParentObjectId = ?"),
            {subscriber, handler, handler, subscriber});
        for (; !rows.eof(); rows.moveNext())
            if (!rows.fields().item(0).value().isNull())
                paths.append(rows.fields().item(0).value().toString());
        return paths;
    }
};


TEST_F(MoveEngineTest, ASubscribersSettingsReachTheDestinationWithItsReferencesRepointed)
{
    prepare(QStringLiteral("asmith"));

    const EngineResult result = moveOne();

    ASSERT_TRUE(result.reachedEnd) << result.failure.toStdString();
    const QString operatorHandler = idOf(talvo2, ObjectKind::CallHandler, QStringLiteral("operatorch"));
    const QString openingGreeting = idOf(talvo2, ObjectKind::CallHandler, QStringLiteral("openinggreetingch"));
    const QString byLastName = idOf(talvo2, ObjectKind::DirectoryHandler, QStringLiteral("directorybylastname"));

    // The subscriber, with the class of service chosen and its extensions.
    EXPECT_EQ(destinationValue(QStringLiteral("SELECT CosObjectId FROM Subscriber WHERE SubscriberObjectId = ?"),
                               movedId()),
              administratorClass);
    EXPECT_EQ(destinationValue(QStringLiteral("SELECT DirectoryId FROM Subscriber WHERE SubscriberObjectId = ?"),
                               movedId()),
              server::demo::directoryId(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith")));
    EXPECT_EQ(countOf(destination, QStringLiteral("DtmfAccessId WHERE ParentObjectId = ? AND DtmfAccessId IN "
                                                  "('1001', '1901', '1902')"),
                      {movedId()}),
              3);
    // The primary call handler: its message length, the schedule chosen, and the
    // after-message action to the destination's opening greeting.
    db::Recordset handler = destination.execute(
        QStringLiteral("SELECT MaxMsgLen, ScheduleObjectId, AfterMessageObjectId FROM CallHandler "
                       "WHERE CallHandlerObjectId = ?"),
        {movedHandler()});
    EXPECT_EQ(handler.fields().item(0).value().toInt(), 600);
    EXPECT_EQ(handler.fields().item(1).value(), idOf(talvo2, ObjectKind::Schedule, QStringLiteral("Weekdays")));
    EXPECT_EQ(handler.fields().item(2).value(), openingGreeting);
    // Transfer rules.
    EXPECT_EQ(valueOf(destination,
                      QStringLiteral("SELECT TransferNumber FROM ContactRule WHERE ParentObjectId = ? "
                                     "AND Alias = 'Alternate' AND Active = 1 AND TransferType = 1"),
                      {movedHandler()}),
              QStringLiteral("5551001"));
    // Caller-input keys: standard handlers by alias, any other target by the decision.
    const QStringList toHelpDesk{QStringLiteral("2"), QStringLiteral("PHTransfer"), helpDesk, QStringLiteral("3")};
    EXPECT_EQ(actionOf(QStringLiteral("MenuEntry"), QStringLiteral("1")),
              QStringList({"2", "PHTransfer", operatorHandler, "3"}));
    EXPECT_EQ(actionOf(QStringLiteral("MenuEntry"), QStringLiteral("2")), toHelpDesk);
    EXPECT_EQ(actionOf(QStringLiteral("MenuEntry"), QStringLiteral("3")), QStringList({"2", "AD", byLastName, "6"}));
    EXPECT_EQ(actionOf(QStringLiteral("MenuEntry"), QStringLiteral("4")), toHelpDesk);
    EXPECT_EQ(actionOf(QStringLiteral("MenuEntry"), QStringLiteral("5")), toHelpDesk);
    EXPECT_EQ(actionOf(QStringLiteral("MenuEntry"), QStringLiteral("*")), QStringList({"2", "SubSignIn", "", ""}));
    // Greetings: the after-greeting decision in place of the source's Sales handler.
    EXPECT_EQ(actionOf(QStringLiteral("MessagingRule"), QStringLiteral("Standard")),
              QStringList({"2", "CHInterview", feedback, "5"}));
    EXPECT_EQ(actionOf(QStringLiteral("MessagingRule"), QStringLiteral("Error")),
              QStringList({"2", "PHGreeting", openingGreeting, "3"}));
    EXPECT_EQ(valueOf(destination,
                      QStringLiteral("SELECT Reprompts FROM MessagingRule WHERE ParentObjectId = ? AND Alias = 'Standard'"),
                      {movedHandler()})
                  .toInt(),
              2);
    // Notification devices, rules and the indicator.
    EXPECT_EQ(valueOf(destination,
                      QStringLiteral("SELECT DlvdevicePhoneNumber FROM NotificationDevice WHERE ParentObjectId = ? "
                                     "AND Alias = 'Work Phone' AND DlvdeviceActive = 1"),
                      {movedId()}),
              QStringLiteral("5550100"));
    EXPECT_EQ(valueOf(destination,
                      QStringLiteral("SELECT DlvruleCriteriaText FROM NotificationRule WHERE ParentObjectId = ? "
                                     "AND Alias = 'Work Phone' AND DlvruleInitialDelay = 5"),
                      {movedId()}),
              QStringLiteral("Urgent"));
    EXPECT_EQ(valueOf(destination, QStringLiteral("SELECT MwiExtension FROM NotificationMwi WHERE ParentObjectId = ?"),
                      {movedId()}),
              QStringLiteral("1001"));
    // The private list, with the members the destination knows; the others are listed.
    const QVariant list = valueOf(destination,
                                  QStringLiteral("SELECT PersonalDlistObjectId FROM PersonalDList WHERE ParentObjectId = ? "
                                                 "AND Alias = 'Team' AND DtmfName = '8326'"),
                                  {movedId()});
    ASSERT_FALSE(list.isNull());
    QStringList members;
    db::Recordset memberRows = destination.execute(
        QStringLiteral("SELECT ObjectId FROM PersonalDlistMember WHERE ParentObjectId = ? ORDER BY Alias"), {list});
    for (; !memberRows.eof(); memberRows.moveNext())
        members.append(memberRows.fields().item(0).value().toString());
    EXPECT_EQ(members, QStringList({idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("bjones")),
                                    idOf(talvo2, ObjectKind::Subscriber, QStringLiteral("cwhite"))}));
    EXPECT_EQ(notCopied(), QStringList({"List member: Sales Team (Table: PersonalDlistMember)",
                                        "List member: Sales (Table: PersonalDlistMember)"}));
}

TEST_F(MoveEngineTest, TheRecordingsFollowAndTheSourceKeepsAGlobalRowOnly)
{
    prepare(QStringLiteral("asmith"));
    const QStringList recordings = streamPathsOnSource(QStringLiteral("asmith"));
    ASSERT_EQ(recordings.size(), 5);

    ASSERT_TRUE(moveOne().reachedEnd);

    // Every recording is on the destination's share, and a destination row names it.
    for (const QString& streamPath : recordings) {
        SCOPED_TRACE(streamPath.toStdString());
        const std::optional<QString> copied = streamFileLocalPath(talvo2, streamPath);
        ASSERT_TRUE(copied);
        QFile from(*streamFileLocalPath(talvo1, streamPath));
        QFile to(*copied);
        ASSERT_TRUE(from.open(QIODevice::ReadOnly)) << from.fileName().toStdString();
        ASSERT_TRUE(to.open(QIODevice::ReadOnly)) << to.fileName().toStdString();
        EXPECT_EQ(from.readAll(), to.readAll());
        EXPECT_EQ(countOf(destination,
                          QStringLiteral("(SELECT StreamPath FROM Subscriber UNION ALL SELECT StreamPath FROM CallHandler "
                                         "UNION ALL SELECT StreamPath FROM MessagingRule UNION ALL "
                                         "SELECT StreamPath FROM PersonalDList) WHERE StreamPath = ?"),
                          {streamPath}),
                  1);
    }
    // The source holds the subscriber no more, only its directory-wide row.
    EXPECT_EQ(removal.calls, 1);
    EXPECT_EQ(countOf(source, QStringLiteral("Subscriber WHERE Alias = 'asmith'")), 0);
    db::Recordset global = source.execute(QStringLiteral(
        "SELECT DirectoryId, DisplayName, IsSubscriber, SubscriberType FROM GlobalSubscriber WHERE Alias = 'asmith'"));
    ASSERT_FALSE(global.eof());
    EXPECT_EQ(global.fields().item(0).value(),
              server::demo::directoryId(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith")));
    EXPECT_EQ(global.fields().item(1).value(), QStringLiteral("Alice Smith"));
    EXPECT_EQ(global.fields().item(2).value().toInt(), 1);
    EXPECT_EQ(global.fields().item(3).value().toInt(), 1);
    // The progress: sixteen steps, the last line naming the move.
    EXPECT_EQ(progress.maximum, 16);
    EXPECT_EQ(progress.value, 16);
    EXPECT_EQ(progress.lines.last(), QStringLiteral("Subscriber asmith moved from TALVO1 to TALVO2"));
    // The report links the subscriber on the destination.
    const xml::XmlNode object = run.reportDocument->selectSingleNode(QStringLiteral("/MoveObject/Object"));
    EXPECT_EQ(object.attribute(QStringLiteral("ObjectID")), idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith")));
    EXPECT_TRUE(object.attribute(QStringLiteral("HREF")).startsWith(QStringLiteral("http://TALVO2/")));
    EXPECT_TRUE(object.attribute(QStringLiteral("HREF")).contains(urlEncodeGuid(movedId())));
    EXPECT_TRUE(run.reportDocument->selectNodes(QStringLiteral("/MoveObject/@Failure")).isEmpty());
}

} // namespace
} // namespace talvo::objectcontrol::test
