/*
 * Tests the move engine that carries one or more subscribers from the TALVO1 demo server to
 * TALVO2, against the servers' SQLite database files and recording shares. Each test prepares a
 * subscriber from the source into the fixture's run, often breaks something first (a procedure
 * that raises, a trigger, a rewritten view, a moved file or a link), runs the move and then
 * compares the failure text, the failed objects, the report document and digests of both databases
 * taken before and after. Most moves remove from the source through the fixture's removal double;
 * moveOneRemovingWithTheDeleteEngine uses the wizard parts' own removal and runs interleaved work
 * at the moment the engine asks for it. The run, progress recorder, removal double and server
 * controls persist across the cases of one test, so every case that breaks a server puts it back
 * before the next case prepares.
 */
#include "objectcontrol/interface/StreamFilePaths.h"
#include "objectcontrol/move/MoveWizardStart.h"
#include "objectcontrol/wizard/ActionTexts.h"
#include "objectcontrol/wizard/RoutingRuleWarning.h"
#include "platform/EventPump.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/ServerControls.h"
#include "server/sync/DirectoryLink.h"
#include "server/sync/Ferrosync.h"
#include "server/sync/KvSqlChangeWriter.h"
#include "tests/objectcontrol/move/MoveFixture.h"

namespace talvo::objectcontrol::test {
namespace {

// Helpers over the fixture's source and destination connections; the ones keyed on movedId or
// movedHandler only find rows once a move has filed those ids in the run's context.
class MoveEngineTest : public MoveFixture {
protected:
    // The destination's row of the moved subscriber in the table, by its key column.
    QVariant destinationValue(const QString& sql, const QVariant& key) { return valueOf(destination, sql, {key}); }

    // Alice's failure as the finished page (the failed objects) and the report tell it.
    void expectFailureTold(const QString& failure) const
    {
        // value(0) yields an empty text when nothing failed, so a move that wrongly succeeded
        // shows up as a mismatch here instead of a crash; the entry carries the object's name and
        // alias before the failure.
        EXPECT_EQ(run.failedObjects.value(0), QStringLiteral("Alice Smith (asmith): ") + failure);
        // The report's root keeps the bare failure, without the name and alias the failed-objects
        // entry puts in front of it.
        EXPECT_EQ(run.reportDocument->documentElement().attribute(QStringLiteral("Failure")), failure);
    }

    // The destination ids of the moved subscriber and its primary call handler as the engine filed
    // them in the context; the destination queries below key on them.
    QString movedId() const { return run.context.value(K::moved_ObjectId); }
    QString movedHandler() const { return run.context.value(K::moved_PCHObjectId); }

    // Action, conversation and target of the destination's key or greeting.
    QStringList actionOf(const QString& table, const QString& alias)
    {
        // The table name goes in with arg because a table cannot be a bound parameter; only the
        // first matching row is read, so each alias is taken to name one row under the handler.
        db::Recordset row = destination.execute(
            QStringLiteral("SELECT Action, ConversationName, DestinationObjectId, DestinationObjectIdType FROM %1 "
                           "WHERE ParentObjectId = ? AND Alias = ?")
                .arg(table),
            {movedHandler(), alias});
        // The four fields in select order as text, so a result compares with a list such as {"2",
        // "PHTransfer", id, "3"}; a null target reads as "".
        QStringList values;
        for (int i = 0; i < 4; ++i)
            values.append(row.fields().item(i).value().toString());
        return values;
    }

    // What another administrator does: removes the subscriber from the source.
    void removeOnSource(const QString& alias)
    {
        // The same procedure the removal double calls, but run on the fixture's own source
        // connection outside any transaction of the move, as a separate administrator's action
        // would be.
        db::Command command = procedureCommand(source, QStringLiteral("sp_DeleteSubscriber"));
        command.parameters()
            .item(QStringLiteral("@SubscriberObjectId"))
            .setValue(idOf(talvo1, ObjectKind::Subscriber, alias));
        command.execute();
    }

    // Another administrator's move of the subscriber to TALVO3, whose directory
    // synchronisation leads the directory's user there.
    server::DirectoryUserLink moveToTalvo3(const QString& alias, const QString& directoryId)
    {
        const QString talvo3 = QStringLiteral("TALVO3");
        db::Connection server3 = connectTo(talvo3);
        // The subscriber is created on TALVO3 with the source's directory id and directory
        // synchronisation turned on, so TALVO3's synchronisation claims the same directory user.
        db::Command command = procedureCommand(server3, QStringLiteral("sp_CreateSubscriber"));
        const db::Parameters parameters = command.parameters();
        parameters.item(QStringLiteral("@Alias")).setValue(alias);
        parameters.item(QStringLiteral("@DtmfAccessId")).setValue(QStringLiteral("3999"));
        parameters.item(QStringLiteral("@templateAlias")).setValue(QStringLiteral("defaulttemplate"));
        parameters.item(QStringLiteral("@DirectoryId")).setValue(directoryId);
        parameters.item(QStringLiteral("@DirectorySync")).setValue(1);
        // Each creation takes a fresh ticket text, so it never matches a ticket another server
        // filed.
        parameters.item(QStringLiteral("@DirectorySyncTicket")).setValue(db::newGuidText());
        command.execute();
        // Runs TALVO3's synchronisation commit so the directory link moves to TALVO3 before the
        // caller's move carries on.
        server::dbSync::create(talvo3, server::dbSync::Computer::TalvoServer)->SyncCommit({}, {}, 0, {}, 0);
        // The new subscriber's id is read back by alias, since the procedure's own answer is not
        // used.
        const QVariant subscriber =
            valueOf(server3, QStringLiteral("SELECT SubscriberObjectId FROM Subscriber WHERE Alias = ?"), {alias});
        const server::DirectoryUserLink link{talvo3, subscriber.toString()};
        // Checks that the synchronisation did lead the directory user to TALVO3 before the link is
        // handed back for later comparison.
        EXPECT_EQ(server::directoryUserLink(directoryId), link);
        return link;
    }

    // The move with the delete engine's own removal from the source, after what happens
    // to the source in the meantime.
    void moveOneRemovingWithTheDeleteEngine(const std::function<void()>& meanwhile = {})
    {
        // The removal wrapper runs meanwhile first, so whatever the test interleaves happens at
        // the moment the engine asks for the removal, after the destination has been written, and
        // then hands over to the wizard parts' real removal with the same reporter and hooks.
        MoveEngine engine([&](WizardRun& move, ProgressReporter& reporter, const RemovalHooks& hooks) {
            if (meanwhile)
                meanwhile();
            return moveWizardParts().removeFromSource(move, reporter, hooks);
        });
        // The routing-rule warning comes once the source has removed the subscriber; a no-op
        // presenter keeps it from stopping the run, and the presenter is reset afterwards so other
        // tests see the default.
        setRoutingRuleWarningPresenter([](const RoutingRuleWarning&) {});
        engine.processObject(run, progress);
        setRoutingRuleWarningPresenter(std::nullopt);
    }

    // The copies of replaced recordings kept aside on the destination's share.
    QStringList keptAsideOnDestination() const
    {
        QStringList kept;
        // Files named with .kept- are the earlier files a copy replaced and set aside; they are
        // looked for in every subfolder of the destination's share.
        QDirIterator files(shareOf(talvo2), {QStringLiteral("*.kept-*")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            kept.append(files.next());
        return kept;
    }

    // An earlier file on the destination's share under the name of the subscriber's
    // voice name, which the move replaces.
    QString plantEarlierVoiceName(const QString& alias)
    {
        // The subscriber's voice name is the Subscriber row's StreamPath on the source; the
        // expectation guards that the demo subscriber has one.
        const QString voiceName =
            valueOf(source, QStringLiteral("SELECT StreamPath FROM Subscriber WHERE Alias = ?"), {alias}).toString();
        EXPECT_FALSE(voiceName.isEmpty());
        // The destination's local path for that stream path; the dereference assumes the path maps
        // into TALVO2's share.
        const QString earlier = *streamFileLocalPath(talvo2, voiceName);
        // folder.write takes a path relative to the test folder, so the share's file is written
        // through its place under that folder.
        folder.write(QDir(folder.path()).relativeFilePath(earlier), "earlier");
        return voiceName;
    }

    QStringList streamPathsOnSource(const QString& alias)
    {
        // Subscriber and private lists hang off the subscriber id, the call handler and its
        // greetings off the primary handler id, which is why the four selects take the ids in that
        // order.
        const QString subscriber = idOf(talvo1, ObjectKind::Subscriber, alias);
        const QString handler = idOf(talvo1, ObjectKind::PrimaryCallHandler, alias);
        QStringList paths;
        db::Recordset rows =
            source.execute(QStringLiteral("SELECT StreamPath FROM Subscriber WHERE SubscriberObjectId = ? UNION ALL "
                                          "SELECT StreamPath FROM CallHandler WHERE CallHandlerObjectId = ? UNION ALL "
                                          "SELECT StreamPath FROM MessagingRule WHERE ParentObjectId = ? UNION ALL "
                                          "SELECT StreamPath FROM PersonalDList WHERE ParentObjectId = ?"),
                           {subscriber, handler, handler, subscriber});
        // Null stream paths are skipped, so only rows that name a recording count; the asmith
        // subscriber yields five.
        for (; !rows.eof(); rows.moveNext())
            if (!rows.fields().item(0).value().isNull())
                paths.append(rows.fields().item(0).value().toString());
        return paths;
    }
};

TEST_F(MoveEngineTest, ASubscribersSettingsReachTheDestinationWithItsReferencesRepointed)
{
    // Prepare fills the run from the source's asmith subscriber; the expectations below compare
    // the destination with the demo data's values.
    prepare(QStringLiteral("asmith"));

    ASSERT_TRUE(moveOne().reachedEnd);
    // The failure text is streamed so a failed move explains itself in the test output.
    ASSERT_TRUE(run.failedObjects.isEmpty()) << run.failedObjects.value(0).toStdString();
    // These ids are resolved on TALVO2, the handlers the moved references must now name.
    const QString operatorHandler = idOf(talvo2, ObjectKind::CallHandler, QStringLiteral("operatorch"));
    const QString openingGreeting = idOf(talvo2, ObjectKind::CallHandler, QStringLiteral("openinggreetingch"));
    const QString byLastName = idOf(talvo2, ObjectKind::DirectoryHandler, QStringLiteral("directorybylastname"));

    // The subscriber, with the class of service chosen and its extensions.
    EXPECT_EQ(
        destinationValue(QStringLiteral("SELECT CosObjectId FROM Subscriber WHERE SubscriberObjectId = ?"), movedId()),
        administratorClass);
    // The directory id is kept from the source, so the destination's subscriber stands for the
    // same directory user.
    EXPECT_EQ(
        destinationValue(QStringLiteral("SELECT DirectoryId FROM Subscriber WHERE SubscriberObjectId = ?"), movedId()),
        server::demo::directoryId(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith")));
    // countOf takes a table and its condition; three rows here means the primary extension and
    // both alternate extensions arrived.
    EXPECT_EQ(countOf(destination,
                      QStringLiteral("DtmfAccessId WHERE ParentObjectId = ? AND DtmfAccessId IN "
                                     "('1001', '1901', '1902')"),
                      {movedId()}),
              3);
    // The primary call handler: its message length, the schedule chosen, and the
    // after-message action to the destination's opening greeting.
    db::Recordset handler =
        destination.execute(QStringLiteral("SELECT MaxMsgLen, ScheduleObjectId, AfterMessageObjectId FROM CallHandler "
                                           "WHERE CallHandlerObjectId = ?"),
                            {movedHandler()});
    EXPECT_EQ(handler.fields().item(0).value().toInt(), 600);
    // The schedule is the destination's Weekdays schedule, not the source's id.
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
    // Key 1 keeps its target by alias: the source's operator handler becomes TALVO2's operatorch.
    EXPECT_EQ(actionOf(QStringLiteral("MenuEntry"), QStringLiteral("1")),
              QStringList({"2", "PHTransfer", operatorHandler, "3"}));
    // Keys 2, 4 and 5 all lead to the help desk that the caller-input decision chose, with its
    // conversation and type.
    EXPECT_EQ(actionOf(QStringLiteral("MenuEntry"), QStringLiteral("2")), toHelpDesk);
    // Key 3 keeps its directory handler by alias, resolved to TALVO2's directorybylastname.
    EXPECT_EQ(actionOf(QStringLiteral("MenuEntry"), QStringLiteral("3")), QStringList({"2", "AD", byLastName, "6"}));
    EXPECT_EQ(actionOf(QStringLiteral("MenuEntry"), QStringLiteral("4")), toHelpDesk);
    EXPECT_EQ(actionOf(QStringLiteral("MenuEntry"), QStringLiteral("5")), toHelpDesk);
    // The sign-in key has no target, so both target fields read as empty texts.
    EXPECT_EQ(actionOf(QStringLiteral("MenuEntry"), QStringLiteral("*")), QStringList({"2", "SubSignIn", "", ""}));
    // Greetings: the after-greeting decision in place of the source's Sales handler.
    EXPECT_EQ(actionOf(QStringLiteral("MessagingRule"), QStringLiteral("Standard")),
              QStringList({"2", "CHInterview", feedback, "5"}));
    // The error greeting leads to TALVO2's opening greeting.
    EXPECT_EQ(actionOf(QStringLiteral("MessagingRule"), QStringLiteral("Error")),
              QStringList({"2", "PHGreeting", openingGreeting, "3"}));
    EXPECT_EQ(
        valueOf(destination,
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
    const QVariant list =
        valueOf(destination,
                QStringLiteral("SELECT PersonalDlistObjectId FROM PersonalDList WHERE ParentObjectId = ? "
                               "AND Alias = 'Team' AND DtmfName = '8326'"),
                {movedId()});
    // The list must exist with its alias and name digits before its members are read.
    ASSERT_FALSE(list.isNull());
    QStringList members;
    // Ordering by alias fixes the order the expected list relies on.
    db::Recordset memberRows = destination.execute(
        QStringLiteral("SELECT ObjectId FROM PersonalDlistMember WHERE ParentObjectId = ? ORDER BY Alias"), {list});
    for (; !memberRows.eof(); memberRows.moveNext())
        members.append(memberRows.fields().item(0).value().toString());
    // A member from TALVO1 that the destination also knows keeps its source id, while one that
    // exists on TALVO2 is named by its TALVO2 id.
    EXPECT_EQ(members,
              QStringList({idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("bjones")),
                           idOf(talvo2, ObjectKind::Subscriber, QStringLiteral("cwhite"))}));
    // The two list members the destination has no counterpart for are listed instead of copied.
    EXPECT_EQ(notCopied(),
              QStringList({"List member: Sales Team (Table: PersonalDlistMember)",
                           "List member: Sales (Table: PersonalDlistMember)"}));
}

TEST_F(MoveEngineTest, TheRecordingsFollowAndTheSourceKeepsAGlobalRowOnly)
{
    prepare(QStringLiteral("asmith"));
    // The five recordings of the asmith subscriber, its handler, greetings and lists, read before
    // the move removes them.
    const QStringList recordings = streamPathsOnSource(QStringLiteral("asmith"));
    ASSERT_EQ(recordings.size(), 5);
    // A stale copy of one recording on the destination's share is replaced.
    const QString stale = *streamFileLocalPath(talvo2, recordings.first());
    QDir().mkpath(QFileInfo(stale).absolutePath());
    QFile staleFile(stale);
    // The stale file must hold exactly the five bytes written.
    ASSERT_TRUE(staleFile.open(QIODevice::WriteOnly) && staleFile.write("stale") == 5);
    staleFile.close();

    ASSERT_TRUE(moveOne().reachedEnd);

    // The move is whole: what the copy replaced is not kept.
    EXPECT_EQ(QDir(QFileInfo(stale).absolutePath()).entryList({QStringLiteral("*.kept-*")}, QDir::Files),
              QStringList());
    // Every recording is on the destination's share, and a destination row names it.
    for (const QString& streamPath : recordings) {
        // The trace names the recording in any failed expectation of this iteration.
        SCOPED_TRACE(streamPath.toStdString());
        const std::optional<QString> copied = streamFileLocalPath(talvo2, streamPath);
        ASSERT_TRUE(copied);
        QFile from(*streamFileLocalPath(talvo1, streamPath));
        QFile to(*copied);
        ASSERT_TRUE(from.open(QIODevice::ReadOnly)) << from.fileName().toStdString();
        ASSERT_TRUE(to.open(QIODevice::ReadOnly)) << to.fileName().toStdString();
        EXPECT_EQ(from.readAll(), to.readAll());
        // Exactly one destination row names each stream path, so paths are carried unchanged and
        // not duplicated.
        EXPECT_EQ(
            countOf(destination,
                    QStringLiteral("(SELECT StreamPath FROM Subscriber UNION ALL SELECT StreamPath FROM CallHandler "
                                   "UNION ALL SELECT StreamPath FROM MessagingRule UNION ALL "
                                   "SELECT StreamPath FROM PersonalDList) WHERE StreamPath = ?"),
                    {streamPath}),
            1);
    }
    // The source holds the subscriber no more, only its directory-wide row.
    EXPECT_EQ(removal.calls, 1);
    // The source keeps no Subscriber row for the alias, yet its directory-wide row below remains.
    EXPECT_EQ(countOf(source, QStringLiteral("Subscriber WHERE Alias = 'asmith'")), 0);
    db::Recordset global = source.execute(QStringLiteral(
        "SELECT DirectoryId, DisplayName, IsSubscriber, SubscriberType FROM GlobalSubscriber WHERE Alias = 'asmith'"));
    ASSERT_FALSE(global.eof());
    // The directory-wide row keeps the directory id, display name and subscriber flags the source
    // had.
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
    // The report's object is named by its source id while its link points at the subscriber on
    // TALVO2.
    EXPECT_EQ(object.attribute(QStringLiteral("ObjectID")),
              idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith")));
    EXPECT_TRUE(object.attribute(QStringLiteral("HREF")).startsWith(QStringLiteral("http://TALVO2/")));
    EXPECT_TRUE(object.attribute(QStringLiteral("HREF")).contains(urlEncodeGuid(movedId())));
    // No Failure attribute on the root when the move succeeded.
    EXPECT_TRUE(run.reportDocument->selectNodes(QStringLiteral("/MoveObject/@Failure")).isEmpty());
}

// An AMIS subscriber's remote address names the extension of the location it moves to.
TEST_F(MoveEngineTest, AnAmisSubscriberTakesTheExtensionOfItsNewLocation)
{
    prepare(QStringLiteral("amiscontact"));
    // The location the subscriber moves to is set in the context before the move, so the engine
    // takes its extension for the remote address.
    run.context.set(K::DestinationSystemLocationObjectID,
                    idOf(talvo2, ObjectKind::Location, QStringLiteral("amisbranch")));

    ASSERT_TRUE(moveOne().reachedEnd);
    ASSERT_TRUE(run.failedObjects.isEmpty()) << run.failedObjects.value(0).toStdString();

    EXPECT_EQ(valueOf(destination, QStringLiteral("SELECT RemoteAddress FROM Subscriber WHERE SubscriberObjectId = ?"),
                      {movedId()}),
              QStringLiteral("AMIS:409_5551234"));
}

TEST_F(MoveEngineTest, AnObjectOtherThanASubscriberIsOnlyReported)
{
    // A routine of its own, unbounded and untraced, for reading the source object outside the
    // move.
    Routine routine(QStringLiteral("[MoveEngineTest]read"), ErrorForm::Unbounded, Tracing::Untraced);
    // The reader fills the context from a call handler directly, so no subscriber is prepared; the
    // destination is then set by hand.
    SourceObjectReader reader(routine, run.sourceConnection, talvo1, true);
    QString dialingDomain;
    ASSERT_TRUE(
        reader.read({idOf(talvo1, ObjectKind::CallHandler, QStringLiteral("salesch")), objecttypeCallHandler, {}},
                    run.context, dialingDomain));
    run.context.set(K::DestinationSystem, talvo2);
    // Digests of both servers before the move, to prove it changes neither.
    const QStringList sourceBefore = digestOf(source, talvo1);
    const QStringList destinationBefore = digestOf(destination, talvo2);

    EXPECT_TRUE(moveOne().reachedEnd);

    // No status lines at all: the engine does none of its steps for this object.
    EXPECT_TRUE(progress.lines.isEmpty());
    EXPECT_EQ(removal.calls, 0);
    EXPECT_EQ(digestOf(source, talvo1), sourceBefore);
    EXPECT_EQ(digestOf(destination, talvo2), destinationBefore);
    EXPECT_EQ(
        run.reportDocument->selectSingleNode(QStringLiteral("/MoveObject/Object")).attribute(QStringLiteral("Name")),
        QStringLiteral("Sales"));
    // The run still stamps an end time, so the object's report is closed.
    EXPECT_TRUE(run.context.value(K::ActionEndTime).isValid());
}

// A destination whose template lacks a greeting, a transfer rule and the indicator, and
// a source whose transfer rules have a setting the destination has no column for.
TEST_F(MoveEngineTest, WhatTheDestinationHasNoPlaceForIsListedAndTheRestIsCarried)
{
    // The destination template loses its Busy greeting and OffHours transfer rule, so those rows
    // have nowhere to go.
    const QString templateHandler = idOf(talvo2, ObjectKind::TemplateCallHandler, QStringLiteral("defaulttemplate"));
    destination.execute(QStringLiteral("DELETE FROM MessagingRule WHERE ParentObjectId = ? AND Alias = 'Busy'"),
                        {templateHandler});
    destination.execute(QStringLiteral("DELETE FROM ContactRule WHERE ParentObjectId = ? AND Alias = 'OffHours'"),
                        {templateHandler});
    {
        server::SqliteDatabase server2(databaseFileOf(talvo2), server::SqliteDatabase::OpenMode::Existing);
        // The trigger deletes each indicator row as soon as it is inserted, so the insert itself
        // answers without an error but nothing stays.
        server2.executeScript(QStringLiteral("CREATE TRIGGER no_indicators AFTER INSERT ON NotificationMwi BEGIN "
                                             "DELETE FROM NotificationMwi WHERE rowid = NEW.rowid; END"));
    }
    {
        server::SqliteDatabase database(databaseFileOf(talvo1), server::SqliteDatabase::OpenMode::Existing);
        // The source's transfer rules gain a PagerNumber column, and the view is rebuilt to expose
        // it, so the reader sees a field the destination lacks.
        database.executeScript(QStringLiteral(
            "ALTER TABLE ContactRule ADD COLUMN PagerNumber NVARCHAR(64); DROP VIEW vw_ContactRule; "
            "CREATE VIEW vw_ContactRule AS SELECT ContactRuleObjectId, ParentObjectId, Alias, StreamPath, ParentAlias, "
            "ParentObjectIdType, Uid, StreamText, TimeExpires, Active, TransferType, TransferNumber, TransferRings, "
            "PagerNumber FROM ContactRule"));
    }
    prepare(QStringLiteral("asmith"));

    ASSERT_TRUE(moveOne().reachedEnd);

    // The first six entries of what was not copied, in the order the engine met them.
    EXPECT_EQ(notCopied().mid(0, 6),
              QStringList({"Field: PagerNumber (Table: ContactRule)", "Contact rule: OffHours (Table: ContactRule)",
                           "Field: PagerNumber (Table: ContactRule)", "Greeting: Busy (Table: MessagingRule)",
                           "Message waiting indicator: MWI-1 (Table: NotificationMwi)",
                           "List member: Sales Team (Table: PersonalDlistMember)"}));
    // The rows after the missing ones are carried all the same.
    EXPECT_EQ(valueOf(destination,
                      QStringLiteral(
                          "SELECT TransferNumber FROM ContactRule WHERE ParentObjectId = ? AND Alias = 'Standard'"),
                      {movedHandler()}),
              QStringLiteral("1001"));
    // The greetings carry their settings, though the Busy greeting is missing.
    EXPECT_EQ(
        valueOf(destination,
                QStringLiteral("SELECT Reprompts FROM MessagingRule WHERE ParentObjectId = ? AND Alias = 'Standard'"),
                {movedHandler()})
            .toInt(),
        2);
    // Seven Field nodes in the report: the six above and one more after them.
    EXPECT_EQ(run.reportDocument->selectNodes(QStringLiteral("/MoveObject/NotCopied/Field")).size(), 7);
}

// Whatever keeps a subscriber from reaching the destination whole leaves both servers as
// they were, the subscriber on the source with all its rows and recordings; the failure
// names the step and what failed in it, and ends with one full stop, whatever the detail
// ends with.
TEST_F(MoveEngineTest, ASubscriberThatDoesNotArriveWholeStaysOnTheSourceAndLeavesNothingOnTheDestination)
{
    // The controls make named procedures on TALVO2 raise an error, for the refusal cases.
    server::ServerControls& controls = server::ServerControls::forServer(talvo2);
    // The path of the standard greeting's recording and its file on the source's share, for the
    // cases that hide or break it.
    const QString greeting =
        valueOf(source,
                QStringLiteral("SELECT StreamPath FROM MessagingRule WHERE ParentObjectId = ? AND Alias = 'Standard'"),
                {idOf(talvo1, ObjectKind::PrimaryCallHandler, QStringLiteral("asmith"))})
            .toString();
    const QString greetingFile = *streamFileLocalPath(talvo1, greeting);
    const QString voiceName =
        valueOf(source, QStringLiteral("SELECT StreamPath FROM Subscriber WHERE Alias = 'asmith'")).toString();
    // The source's view of the greetings, with or without their recordings.
    const auto defineGreetingView = [&](const char* streamPath) {
        server::SqliteDatabase(databaseFileOf(talvo1), server::SqliteDatabase::OpenMode::Existing)
            .executeScript(QStringLiteral("DROP VIEW vw_MessagingRule; CREATE VIEW vw_MessagingRule AS SELECT "
                                          "MessagingRuleObjectId, ParentObjectId, Alias, %1 Action, ConversationName, "
                                          "DestinationObjectId, DestinationObjectIdType, IgnoreDigits, PlayWhat, "
                                          "RepromptDelay, Reprompts, RuleString, TimeExpires, PlayPleaseRecordPrompt, "
                                          "Enabled FROM MessagingRule")
                               .arg(QLatin1String(streamPath)));
    };
    const QString voiceNameFile = *streamFileLocalPath(talvo1, voiceName);
    // An earlier recording of that name on the destination's share is there again after
    // a move taken back.
    const QString earlier = *streamFileLocalPath(talvo2, voiceName);
    folder.write(QDir(folder.path()).relativeFilePath(earlier), "earlier");
    // What lies beside the shares, where links planted on them lead.
    const QString secret = folder.write(QStringLiteral("outside/secret"), "secret");
    const QString outsideFolder = folder.filePath(QStringLiteral("outside/recordings"));
    ASSERT_TRUE(QDir().mkpath(outsideFolder));
    // The destination's folder of recordings, the one the link case swaps for a link.
    const QString destinationStreams = QFileInfo(earlier).absolutePath();
    QString publicListView;
    // Each case puts back what it broke; told is how its failure ends.
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> restore;
        QString told;
    } cases[] = {
        {"the creation is refused", [&] { controls.setRaisesError(QStringLiteral("sp_CreateSubscriber"), 50000); },
         [&] { controls.reset(); },
         QStringLiteral("it could not be created on TALVO2: The procedure sp_CreateSubscriber failed with error 50000.")},
        {"an alternate extension is refused",
         [&] { controls.setRaisesError(QStringLiteral("sp_AddAltDtmfId"), 50000); }, [&] { controls.reset(); },
         QStringLiteral("Copying alternate extensions... (The procedure sp_AddAltDtmfId failed with error 50000.)")},
        {"the caller-input keys are refused",
         [&] { controls.setRaisesError(QStringLiteral("sp_ModifyMenuEntry"), 50000); }, [&] { controls.reset(); },
         QStringLiteral("Copying caller input settings... (The procedure sp_ModifyMenuEntry failed with error 50000.)")},
        {"a recording is missing on the source's share", [&] { QFile::rename(greetingFile, greetingFile + ".away"); },
         [&] { QFile::rename(greetingFile + ".away", greetingFile); },
         QStringLiteral("Copying greetings... (File not found: \\\\TALVO1\\Zidodo Files\\") + greeting
             + QStringLiteral(").")},
        {"the greetings' recordings cannot be read on the source", [&] { defineGreetingView(""); },
         [&] { defineGreetingView("StreamPath,"); }, QStringLiteral("Copying greetings... (no such column: StreamPath).")},
        {"a recording's path leads out of the share",
         [&] {
             // Points the voice name two folders up and into TALVO2's database file, a path that
             // leaves the source's share.
             source.execute(QStringLiteral("UPDATE Subscriber SET StreamPath = ? WHERE Alias = 'asmith'"),
                            {QStringLiteral("..\\..\\TALVO2\\TalvoDb.sqlite")});
         },
         [&] {
             source.execute(QStringLiteral("UPDATE Subscriber SET StreamPath = ? WHERE Alias = 'asmith'"), {voiceName});
         },
         QStringLiteral("Copying voice name... (..\\..\\TALVO2\\TalvoDb.sqlite is no file on the share of TALVO1.)")},
        // More refusals than the list copy's error bound allows.
        {"the private list's members are refused",
         [&] {
             // Each pass copies only the original bjones rows, since copies carry the display name
             // the condition excludes, so ten passes add ten refused copies per original.
             for (int i = 0; i < 10; ++i)
                 source.execute(QStringLiteral(
                     "INSERT INTO PersonalDlistMember (ParentObjectId, ParentAlias, ParentObjectIdType, ObjectId, "
                     "ObjectType, Uid, DisplayName, Alias) SELECT ParentObjectId, ParentAlias, ParentObjectIdType, "
                     "ObjectId, ObjectType, Uid, 'Refused member', Alias FROM PersonalDlistMember "
                     "WHERE ObjectId = ? AND DisplayName <> 'Refused member' AND ParentObjectId IN "
                     "(SELECT PersonalDlistObjectId FROM PersonalDList WHERE ParentObjectId = ?)"),
                                {idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("bjones")),
                                 idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith"))});
             // The trigger aborts every member insert on TALVO2 with the message that ends the
             // failure.
             server::SqliteDatabase(databaseFileOf(talvo2), server::SqliteDatabase::OpenMode::Existing)
                 .executeScript(QStringLiteral("CREATE TRIGGER refuse_members BEFORE INSERT ON PersonalDlistMember "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
         },
         [&] {
             // Removes only the added copies, by their display name, and drops the trigger.
             source.execute(QStringLiteral("DELETE FROM PersonalDlistMember WHERE DisplayName = 'Refused member'"));
             server::SqliteDatabase(databaseFileOf(talvo2), server::SqliteDatabase::OpenMode::Existing)
                 .executeScript(QStringLiteral("DROP TRIGGER refuse_members"));
         },
         QStringLiteral("Copying private lists... (refused).")},
        {"the destination's public lists cannot be read",
         [&] {
             server::SqliteDatabase server2(databaseFileOf(talvo2), server::SqliteDatabase::OpenMode::Existing);
             // The view's own CREATE statement is saved from sqlite_schema before it is dropped,
             // so the restore can run it again.
             publicListView =
                 server2.execute(QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = 'vw_DistributionList'"))
                     .rows.first()
                     .first()
                     .toString();
             server2.executeScript(QStringLiteral("DROP VIEW vw_DistributionList"));
         },
         [&] {
             server::SqliteDatabase(databaseFileOf(talvo2), server::SqliteDatabase::OpenMode::Existing)
                 .executeScript(publicListView);
         },
         QStringLiteral("Copying private lists... (no such table: vw_DistributionList; 1 more in the log file).")},
        {"a recording on the source's share is a link out of it",
         [&] {
             // The voice name file is moved aside and replaced by a link to the file beside the
             // share.
             QFile::rename(voiceNameFile, voiceNameFile + ".away");
             QFile::link(secret, voiceNameFile);
         },
         [&] {
             QFile::remove(voiceNameFile);
             QFile::rename(voiceNameFile + ".away", voiceNameFile);
         },
         QStringLiteral("Copying voice name... (") + voiceName + QStringLiteral(" is no file on the share of TALVO1.)")},
        {"the destination's folder of recordings is a link out of its share",
         [&] {
             // The destination's folder of recordings becomes a link to the outside folder; the
             // restore checks nothing was written through it.
             QDir().rename(destinationStreams, destinationStreams + ".away");
             QFile::link(outsideFolder, destinationStreams);
         },
         [&] {
             EXPECT_EQ(QDir(outsideFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
             QFile::remove(destinationStreams);
             QDir().rename(destinationStreams + ".away", destinationStreams);
         },
         QStringLiteral(".wav is no file on the share of TALVO2.)")},
        {"the source keeps the subscriber", [&] { removal.behaviour = SourceRemovalDouble::Behaviour::Refuses; },
         [&] { removal.behaviour = SourceRemovalDouble::Behaviour::Removes; },
         QStringLiteral("could not be removed from TALVO1: the source refused.")},
    };
    // Only EXPECT is used inside the loop, so each case reaches its restore even when an
    // expectation fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Failed objects are cleared so expectFailureTold reads this case's entry at index 0.
        run.failedObjects.clear();
        // The break comes before prepare, and the digests after it, so the comparison covers just
        // the move.
        c.arrange();
        prepare(QStringLiteral("asmith"));
        const QStringList sourceBefore = digestOf(source, talvo1);
        const QStringList destinationBefore = digestOf(destination, talvo2);

        // The engine reaches its end even when the object fails; the failure lives in the context.
        EXPECT_TRUE(moveOne().reachedEnd);

        const QString failure = run.context.value(K::MoveFailure);
        EXPECT_TRUE(failure.startsWith(QStringLiteral("The subscriber was not moved and stays on the source server as "
                                                      "it was: ")))
            << failure.toStdString();
        EXPECT_TRUE(failure.endsWith(c.told)) << failure.toStdString();
        // Both digests unchanged: nothing the failed move did is left on either server.
        EXPECT_EQ(digestOf(source, talvo1), sourceBefore);
        EXPECT_EQ(digestOf(destination, talvo2), destinationBefore);
        expectFailureTold(failure);
        // The report links the subscriber where it stays, on TALVO1.
        EXPECT_TRUE(run.reportDocument->selectSingleNode(QStringLiteral("/MoveObject/Object"))
                        .attribute(QStringLiteral("HREF"))
                        .startsWith(QStringLiteral("http://TALVO1/")));
        c.restore();
    }
}

TEST_F(MoveEngineTest, ASubscriberThatCannotBeTakenBackOffTheDestinationIsReportedSo)
{
    server::ServerControls& controls = server::ServerControls::forServer(talvo2);
    // The caller-input copy fails, and the destination then also refuses to delete what it made,
    // so the move cannot be taken back.
    controls.setRaisesError(QStringLiteral("sp_ModifyMenuEntry"), 50000);
    controls.setRaisesError(QStringLiteral("sp_DeleteSubscriber"), 50000);
    prepare(QStringLiteral("asmith"));

    moveOne();

    const QString failure = run.context.value(K::MoveFailure);
    EXPECT_TRUE(failure.contains(QStringLiteral("The subscriber made on TALVO2 could not be removed again")))
        << failure.toStdString();
    // The source keeps the subscriber all the same.
    EXPECT_EQ(countOf(source, QStringLiteral("Subscriber WHERE Alias = 'asmith'")), 1);
    // The controls are reset after the checks, which only expect and do not stop the test.
    controls.reset();
}

// The destination's directory synchronisation does not hold the move up: how it ended
// is in the report.
TEST_F(MoveEngineTest, ADirectorySynchronisationThatDoesNotEndWellIsReported)
{
    // Each case moves a subscriber of its own.
    const struct {
        const char* alias;
        server::SyncOutcome outcome;
        const char* reported;
    } cases[] = {
        {"dfox", server::SyncOutcome::error(7, QStringLiteral("Connector down")),
         "reported the error 7 Connector down."},
        {"gking", server::SyncOutcome::never(),
         "no result in the time allowed; check that the directory synchronisation service runs."},
        {"clee", server::SyncOutcome::noRow(), "the ticket was not found."},
    };
    // The change writer scripts how TALVO2's next directory synchronisation ends.
    server::KvSqlChangeWriter& changeWriter = server::KvSqlChangeWriter::forServer(talvo2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        // A reset before each case clears what an earlier case scripted, and one after the loop
        // leaves nothing scripted for other tests.
        changeWriter.reset();
        changeWriter.scriptNext({c.outcome});
        // Warnings are cleared so index 0 below is this case's warning.
        run.objectWarnings.clear();
        prepare(QLatin1String(c.alias));

        ASSERT_TRUE(moveOne().reachedEnd);

        // How the synchronisation ended is an attribute on the report's root.
        const QString reported = run.reportDocument->documentElement().attribute(QStringLiteral("DirectorySync"));
        EXPECT_TRUE(reported.startsWith(QStringLiteral("The directory synchronisation on TALVO2 did not complete: ")));
        EXPECT_TRUE(reported.endsWith(QLatin1String(c.reported))) << reported.toStdString();
        // Moved all the same, with the warning for the finished page.
        EXPECT_TRUE(run.failedObjects.isEmpty());
        // The warning carries the object's name and alias before the same text the report holds.
        EXPECT_TRUE(run.objectWarnings.value(0).endsWith(QStringLiteral("): ") + reported));
        // The source no longer holds the subscriber: the move went through despite the
        // synchronisation.
        EXPECT_EQ(countOf(source, QStringLiteral("Subscriber WHERE Alias = ?"), {QLatin1String(c.alias)}), 0);
    }
    changeWriter.reset();
}

// The source's directory-wide row is written in the removal's transaction: refused, it
// keeps the removal back, and the move is taken back.
TEST_F(MoveEngineTest, ASourceThatRefusesTheDirectoryWideRowKeepsTheSubscriber)
{
    // The row of a subscriber of another server, as the move leaves it, has no home.
    server::SqliteDatabase(databaseFileOf(talvo1), server::SqliteDatabase::OpenMode::Existing)
        .executeScript(QStringLiteral("CREATE TRIGGER refuse_global BEFORE INSERT ON GlobalSubscriber "
                                      "WHEN NEW.HomeServer IS NULL BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    prepare(QStringLiteral("asmith"));
    const QStringList sourceBefore = digestOf(source, talvo1);
    const QStringList destinationBefore = digestOf(destination, talvo2);

    // The real removal is needed, since the directory-wide row is written inside its transaction.
    moveOneRemovingWithTheDeleteEngine();

    // Both servers match their digests, so the removal was rolled back and the destination's
    // subscriber taken away again.
    EXPECT_EQ(digestOf(source, talvo1), sourceBefore);
    EXPECT_EQ(digestOf(destination, talvo2), destinationBefore);
    const QString failure = run.context.value(K::MoveFailure);
    EXPECT_EQ(failure, QStringLiteral("The subscriber was not moved and stays on the source server as it was: the "
                                      "subscriber could not be removed from TALVO1: its directory-wide row could not "
                                      "be written there: refused."));
    expectFailureTold(failure);
}

// The source is lost right after its removal answered: whether the subscriber left it
// cannot be read back, and the removal's own answer decides. Committed, the subscriber is
// moved.
TEST_F(MoveEngineTest, ARemovalTheSourceCommittedMovesTheSubscriberThoughItCannotBeReadBack)
{
    // Closing the source connection once the removal answers means the engine cannot read back
    // whether the subscriber left.
    removal.afterRemoval = [](WizardRun& move) { move.sourceConnection.close(); };
    const struct {
        const char* alias;
        SourceRemovalDouble::Behaviour behaviour;
        bool moved;
    } cases[] = {
        {"dfox", SourceRemovalDouble::Behaviour::Removes, true},
        {"asmith", SourceRemovalDouble::Behaviour::Refuses, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        // Each case reopens the source connection, which the previous case closed.
        ASSERT_TRUE(openTalvoDB(run.sourceConnection, talvo1));
        run.failedObjects.clear();
        removal.behaviour = c.behaviour;
        const QString alias = QLatin1String(c.alias);
        // Only the refused case plants an earlier voice name, so its take-back has a replaced file
        // to deal with.
        if (!c.moved)
            plantEarlierVoiceName(alias);
        prepare(alias);

        EXPECT_TRUE(moveOne().reachedEnd);

        // The subscriber stands on TALVO2 in both cases: moved in one, left there in the other
        // because the source's state cannot be read.
        EXPECT_EQ(countOf(destination, QStringLiteral("Subscriber WHERE Alias = ?"), {alias}), 1);
        // A committed removal counts as moved; a refused one becomes a failure.
        EXPECT_EQ(run.failedObjects.isEmpty(), c.moved);
        EXPECT_EQ(run.context.holds(K::MoveFailure), !c.moved);
        if (!c.moved) {
            EXPECT_EQ(run.context.value(K::MoveFailure),
                      QStringLiteral("The subscriber was not moved: it cannot be told whether the subscriber left "
                                     "TALVO1; it now also stands on TALVO2.  Check both servers."));
        }
        // The destination keeps what the move copied; what it replaced goes either way.
        EXPECT_EQ(keptAsideOnDestination(), QStringList());
    }
}

// Three subscribers, of which TALVO2 cannot take the second: it already has its
// extension.
TEST_F(MoveEngineTest, ARunOverSeveralGoesOnPastASubscriberThatStaysOnTheSource)
{
    // TALVO2 gives the help desk extension 1004, which the second subscriber's creation then runs
    // into.
    destination.execute(QStringLiteral("INSERT INTO DtmfAccessId (DtmfAccessId, ParentObjectId, ParentObjectIdType, "
                                       "IsPrimaryId) VALUES ('1004', ?, 3, 0)"),
                        {helpDesk});
    prepareSeveral({QStringLiteral("asmith"), QStringLiteral("dfox"), QStringLiteral("gking")});
    MoveEngine engine(removal.function());

    // processObjects runs every prepared subscriber in turn and goes on past a failure.
    const EngineResult result = engine.processObjects(several, progress);

    EXPECT_TRUE(result.reachedEnd);
    EXPECT_EQ(several.processedObjects, 3);
    // Forty-eight is three subscribers of sixteen steps each.
    EXPECT_EQ(progress.maximum, 48);
    // Only the second subscriber, at index 1, failed.
    EXPECT_EQ(several.failedObjects.keys(), QList<int>{1});
    EXPECT_EQ(several.failedObjects.value(1),
              QStringLiteral("Dana Fox (dfox): The subscriber was not moved and stays on the source server as it was: "
                             "it could not be created on TALVO2: The extension 1004 is already in use."));
    // The failed subscriber alone stays on the source, and the other two reach the destination.
    EXPECT_EQ(countOf(source, QStringLiteral("Subscriber WHERE Alias IN ('asmith', 'dfox', 'gking')")), 1);
    EXPECT_EQ(countOf(destination, QStringLiteral("Subscriber WHERE Alias IN ('asmith', 'dfox', 'gking')")), 2);

    // Each record keeps what was made of its own subscriber, and no other's.
    const QList<WizardContext>& records = several.objectRecords;
    // Each record keeps its own destination id, and the failed one none.
    EXPECT_NE(records[0].value(K::moved_ObjectId), records[2].value(K::moved_ObjectId));
    EXPECT_FALSE(records[1].holds(K::moved_ObjectId));
    EXPECT_TRUE(records[1].holds(K::MoveFailure));
    // The third subscriber has nothing uncopied, so a NotCopied key here could only have leaked
    // from an earlier record.
    EXPECT_FALSE(records[2].holds(K::NotCopied));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each record has its own report, whose object names that record's source id and whose
        // link points where the subscriber ended.
        const auto report = records[i].value(K::xmldocReport);
        ASSERT_TRUE(report);
        const xml::XmlNode object = report->selectSingleNode(QStringLiteral("/MoveObject/Object"));
        EXPECT_EQ(object.attribute(QStringLiteral("ObjectID")), records[i].value(K::ObjectId));
        EXPECT_TRUE(object.attribute(QStringLiteral("HREF"))
                        .startsWith(i == 1 ? QStringLiteral("http://TALVO1/") : QStringLiteral("http://TALVO2/")));
    }
}

TEST_F(MoveEngineTest, ACancelTakesEffectBeforeTheNextSubscriberAndAnotherRunResumesThere)
{
    prepareSeveral({QStringLiteral("asmith"), QStringLiteral("dfox"), QStringLiteral("gking")});
    // The hook runs whenever the engine pumps events, so cancellation is asked for during the
    // first subscriber.
    platform::EventPump::setHook([this] { several.cancelled = true; });
    MoveEngine engine(removal.function());

    // A cancelled run still reaches its end; the cancellation stops it before the next subscriber
    // begins.
    EXPECT_TRUE(engine.processObjects(several, progress).reachedEnd);
    // The hook is cleared so the resumed run and later tests go unhindered.
    platform::EventPump::setHook({});

    // The first subscriber finished; the cancellation did not cut into it.
    EXPECT_EQ(several.processedObjects, 1);
    EXPECT_EQ(countOf(destination, QStringLiteral("Subscriber WHERE Alias IN ('asmith', 'dfox', 'gking')")), 1);

    // With the cancellation cleared, the same run resumes where it stopped.
    several.cancelled = false;
    EXPECT_TRUE(engine.processObjects(several, progress).reachedEnd);
    EXPECT_EQ(several.processedObjects, 3);
    // Three removals in all: the resumed run did not move the first subscriber again.
    EXPECT_EQ(removal.calls, 3);
    EXPECT_EQ(countOf(destination, QStringLiteral("Subscriber WHERE Alias IN ('asmith', 'dfox', 'gking')")), 3);
}

TEST_F(MoveEngineTest, TextsTheSourceHoldsAsNullArriveAsEmptyTexts)
{
    const QString alice = idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith"));
    // Names on the source set to null, to show they arrive as empty texts.
    source.execute(QStringLiteral(
        "UPDATE Subscriber SET FirstName = NULL, LastName = NULL, DisplayName = NULL WHERE Alias = 'asmith'"));
    source.execute(QStringLiteral("UPDATE PersonalDList SET DtmfAccessId = NULL, DtmfName = NULL WHERE ParentObjectId = ?"),
                   {alice});
    // The number of private lists, which must all arrive with empty texts.
    const int lists = countOf(source, QStringLiteral("PersonalDList WHERE ParentObjectId = ?"), {alice});
    ASSERT_GT(lists, 0);
    prepare(QStringLiteral("asmith"));

    ASSERT_TRUE(moveOne().reachedEnd);

    // The source's directory-wide row holds empty texts where the subscriber held nulls.
    EXPECT_EQ(countOf(source, QStringLiteral("GlobalSubscriber WHERE Alias = 'asmith' AND FirstName = '' "
                                             "AND LastName = '' AND DisplayName = ''")),
              1);
    EXPECT_EQ(countOf(destination, QStringLiteral("PersonalDList WHERE ParentObjectId = ? AND DtmfAccessId = '' "
                                                  "AND DtmfName = ''"),
                      {movedId()}),
              lists);
}

// What a killed program leaves: nothing of the engine catches it.
struct ProgramKilled {};

// The routing-rule warning comes once the source has committed the removal; the program
// is killed while it is shown.
TEST_F(MoveEngineTest, AProgramKilledOnceTheSourceRemovedTheSubscriberLeavesItsDirectoryWideRowThere)
{
    // The presenter throws a type the engine does not catch, so processObject ends right where the
    // warning is shown.
    setRoutingRuleWarningPresenter([](const RoutingRuleWarning&) { throw ProgramKilled{}; });
    prepare(QStringLiteral("asmith"));
    // The wizard parts' own removal, which commits on the source before the warning comes.
    MoveEngine engine(moveWizardParts().removeFromSource);

    EXPECT_THROW(engine.processObject(run, progress), ProgramKilled);
    setRoutingRuleWarningPresenter(std::nullopt);

    // A fresh connection reads the source as a restarted program would.
    db::Connection afterRestart = connectTo(talvo1);
    EXPECT_EQ(countOf(afterRestart, QStringLiteral("Subscriber WHERE Alias = 'asmith'")), 0);
    // The directory-wide row with IsSubscriber set remains for the directory id, although the
    // Subscriber row is gone.
    EXPECT_EQ(countOf(afterRestart, QStringLiteral("GlobalSubscriber WHERE DirectoryId = ? AND IsSubscriber = 1"),
                      {server::demo::directoryId(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith"))}),
              1);
}

// The destination's directory synchronisation has taken the new subscriber when the
// source keeps her: taking the move back leads the directory's user to the source's
// subscriber again, or says that it may not.
TEST_F(MoveEngineTest, AMoveTakenBackLeadsTheDirectoryBackToTheSourcesSubscriber)
{
    const QString directoryId = server::demo::directoryId(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith"));
    // The removal refuses, so every case ends with the move taken back.
    removal.behaviour = SourceRemovalDouble::Behaviour::Refuses;
    // Before the removal, TALVO2's synchronisation runs, and the directory must then lead to the
    // new subscriber there.
    removal.beforeRemoval = [&](WizardRun& move) {
        server::dbSync::create(talvo2, server::dbSync::Computer::TalvoServer)->SyncCommit({}, {}, 0, {}, 0);
        EXPECT_EQ(server::directoryUserLink(directoryId),
                  (server::DirectoryUserLink{talvo2, move.context.value(K::moved_ObjectId)}));
    };
    // Each case says how the source's synchronisation ends and where the directory must lead after
    // the take-back.
    const struct {
        const char* name;
        std::optional<server::SyncOutcome> sourceSync;
        server::DirectoryUserLink user;
        const char* told;
    } cases[] = {
        {"the source's synchronisation answers", std::nullopt,
         {talvo1, idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith"))}, "the source refused."},
        {"the source's synchronisation does not answer", server::SyncOutcome::never(), {talvo2, {}},
         "the source refused.  The directory may still lead to the subscriber taken back off TALVO2, which no longer "
         "exists, instead of the one on TALVO1: there was no result in the time allowed; check that the directory "
         "synchronisation service runs."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the second case scripts the source's synchronisation never to answer.
        if (c.sourceSync)
            server::KvSqlChangeWriter::forServer(talvo1).scriptNext({*c.sourceSync});
        prepare(QStringLiteral("asmith"));

        moveOne();

        const server::DirectoryUserLink expected =
            c.user.subscriberObjectId.isEmpty() ? server::DirectoryUserLink{c.user.server, movedId()} : c.user;
        EXPECT_EQ(server::directoryUserLink(directoryId), expected);
        // The destination holds no ticket of the copy once the move is taken back.
        EXPECT_EQ(countOf(destination, QStringLiteral("DirectorySyncTicket WHERE Ticket = ?"),
                          {run.context.value(K::DirectorySyncTicket_CopySubscriberEntries)}),
                  0);
        const QString failure = run.context.value(K::MoveFailure);
        EXPECT_TRUE(failure.endsWith(QLatin1String(c.told))) << failure.toStdString();
    }
}

// The destination's directory synchronisation has led the directory's user to the new
// subscriber when another administrator removes the subscriber from the source: taking
// the move back removes the subscriber the directory leads to. The directory's link to
// it goes with it, but a link that another move has led elsewhere since stays.
TEST_F(MoveEngineTest, AMoveTakenBackOnceTheSourceLostTheSubscriberTakesTheDirectorysLinkToItAway)
{
    // The ending for the cases whose removal's synchronisation answered.
    const QString noLongerLeads =
        QStringLiteral("The directory no longer leads to the subscriber taken back off TALVO2; it leads to no "
                       "subscriber, unless another server's synchronisation has led it to one since.");
    // Each case moves a subscriber of its own; the one whose synchronisation never ends
    // comes last.
    const struct {
        const char* alias;
        bool movedElsewhereMeanwhile;
        std::optional<server::SyncOutcome> removalSync;
        QString told;
    } cases[] = {
        {"asmith", false, std::nullopt, noLongerLeads},
        {"dfox", true, std::nullopt, noLongerLeads},
        {"gking", false, server::SyncOutcome::never(),
         QStringLiteral("The directory may still lead to the subscriber taken back off TALVO2, which no longer "
                        "exists: there was no result in the time allowed; check that the directory synchronisation "
                        "service runs.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        const QString alias = QLatin1String(c.alias);
        const QString directoryId = server::demo::directoryId(talvo1, ObjectKind::Subscriber, alias);
        run.failedObjects.clear();
        prepare(alias);
        std::optional<server::DirectoryUserLink> elsewhere;

        // Runs when the engine asks for the removal: TALVO2's synchronisation leads the directory
        // to the new subscriber, another administrator removes it from the source, and then the
        // case's extra steps run.
        moveOneRemovingWithTheDeleteEngine([&] {
            server::dbSync::create(talvo2, server::dbSync::Computer::TalvoServer)->SyncCommit({}, {}, 0, {}, 0);
            // A fatal assertion here returns from the lambda only, so the move still runs and the
            // later expectations report the rest.
            ASSERT_EQ(server::directoryUserLink(directoryId), (server::DirectoryUserLink{talvo2, movedId()}));
            removeOnSource(alias);
            if (c.movedElsewhereMeanwhile)
                elsewhere = moveToTalvo3(alias, directoryId);
            if (c.removalSync)
                server::KvSqlChangeWriter::forServer(talvo2).scriptNext({*c.removalSync});
        });

        // The destination's subscriber is taken away in every case.
        EXPECT_EQ(countOf(destination, QStringLiteral("Subscriber WHERE Alias = ?"), {alias}), 0);
        const std::optional<server::DirectoryUserLink> left =
            c.removalSync ? server::DirectoryUserLink{talvo2, movedId()} : elsewhere;
        EXPECT_EQ(server::directoryUserLink(directoryId), left);
        const QString failure = run.context.value(K::MoveFailure);
        EXPECT_EQ(failure, QStringLiteral("The subscriber was not moved and is no longer on the source server: it left "
                                          "TALVO1 during the move, removed there by another administrator or by the "
                                          "server.  ")
                               + c.told);
        // The failed objects entry is the object name, the alias in brackets, then the failure.
        EXPECT_EQ(run.failedObjects.value(0), run.context.value(K::ObjectName) + QStringLiteral(" (") + alias
                                                  + QStringLiteral("): ") + failure);
    }
}

// The move is taken back, but the earlier recording that it replaced on the destination
// cannot return to its name, which something else took meanwhile: the administrator
// learns which recording it is and where its earlier file is kept.
TEST_F(MoveEngineTest, ARecordingThatCannotBePutBackIsNamedInTheFailure)
{
    // An earlier file at the voice name's place, which the move replaces and sets aside.
    const QString voiceName = plantEarlierVoiceName(QStringLiteral("asmith"));
    const QString earlier = *streamFileLocalPath(talvo2, voiceName);
    removal.behaviour = SourceRemovalDouble::Behaviour::Refuses;
    // Before the refused removal, the earlier name is taken: its file is deleted and a folder made
    // in its place, so the take-back cannot return the set-aside file there.
    removal.beforeRemoval = [&](WizardRun&) {
        ASSERT_TRUE(QFile::remove(earlier));
        ASSERT_TRUE(QDir().mkpath(earlier + QStringLiteral("/taken")));
    };
    prepare(QStringLiteral("asmith"));

    moveOne();

    const QStringList kept = keptAsideOnDestination();
    // Exactly one set-aside file remains, still holding the earlier content.
    ASSERT_EQ(kept.size(), 1);
    QFile earlierFile(kept.first());
    ASSERT_TRUE(earlierFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlierFile.readAll(), QByteArray("earlier"));
    const QString failure = run.context.value(K::MoveFailure);
    // The failure names the recording by its share path, then the reason it could not be put back
    // in brackets.
    EXPECT_TRUE(failure.startsWith(QStringLiteral("The subscriber was not moved and stays on the source server as it "
                                                  "was: the subscriber could not be removed from TALVO1: the source "
                                                  "refused.  The recording \\\\TALVO2\\Zidodo Files\\")
                                   + voiceName + QStringLiteral(" that the move replaced could not be put back (")))
        << failure.toStdString();
    // It ends with the name of the set-aside file and one full stop.
    EXPECT_TRUE(failure.endsWith(QStringLiteral("); its earlier file is kept beside it as ")
                                 + QFileInfo(kept.first()).fileName() + QLatin1Char('.')))
        << failure.toStdString();
    expectFailureTold(failure);
}

// Another administrator changes the subscriber on the source while the wizard stands
// open: moved with what the wizard read, the change would be lost. It is not moved, and
// nothing is made for it on the destination. Nor is one that is no longer there.
TEST_F(MoveEngineTest, ASubscriberChangedOnTheSourceSinceTheWizardReadItIsNotMoved)
{
    const QString alice = idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith"));
    // The text for a subscriber changed since it was read, and below it the one for a subscriber
    // already gone.
    const QString stays = QStringLiteral("The subscriber was not moved and stays on the source server as it was: it "
                                         "changed on the source since the wizard opened; nothing was made on TALVO2.");
    const QString gone = QStringLiteral("The subscriber was not moved and is no longer on the source server: it had "
                                        "already left TALVO1 when its move started; nothing was made on TALVO2.");
    // Each change is undone; the last one, a removal, cannot be.
    const struct {
        const char* name;
        const char* change;
        const char* undo;
        // told refers to one of the two texts above, which outlive the array.
        const QString& told;
    } cases[] = {
        {"its alias", "UPDATE Subscriber SET Alias = 'asmith2' WHERE SubscriberObjectId = ?",
         "UPDATE Subscriber SET Alias = 'asmith' WHERE SubscriberObjectId = ?", stays},
        {"its first name", "UPDATE Subscriber SET FirstName = 'Alicia' WHERE SubscriberObjectId = ?",
         "UPDATE Subscriber SET FirstName = 'Alice' WHERE SubscriberObjectId = ?", stays},
        {"its last name", "UPDATE Subscriber SET LastName = NULL WHERE SubscriberObjectId = ?",
         "UPDATE Subscriber SET LastName = 'Smith' WHERE SubscriberObjectId = ?", stays},
        {"its display name", "UPDATE Subscriber SET DisplayName = 'Alicia Smith' WHERE SubscriberObjectId = ?",
         "UPDATE Subscriber SET DisplayName = 'Alice Smith' WHERE SubscriberObjectId = ?", stays},
        {"its extension", "UPDATE DtmfAccessId SET DtmfAccessId = '1999' WHERE ParentObjectId = ? AND IsPrimaryId = 1",
         "UPDATE DtmfAccessId SET DtmfAccessId = '1001' WHERE ParentObjectId = ? AND IsPrimaryId = 1", stays},
        {"it is removed", nullptr, nullptr, gone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run.failedObjects.clear();
        // Prepare reads the subscriber as the wizard would, before the change.
        prepare(QStringLiteral("asmith"));
        const QStringList destinationBefore = digestOf(destination, talvo2);
        if (c.change != nullptr)
            source.execute(QLatin1String(c.change), {alice});
        else
            removeOnSource(QStringLiteral("asmith"));
        // The source's digest after the change, which the move must keep as it is.
        const QStringList sourceChanged = digestOf(source, talvo1);

        EXPECT_TRUE(moveOne().reachedEnd);

        EXPECT_EQ(run.context.value(K::MoveFailure), c.told);
        EXPECT_EQ(run.failedObjects.size(), 1);
        // The removal is never asked for: the change is found before anything is made on the
        // destination.
        EXPECT_EQ(removal.calls, 0);
        EXPECT_EQ(digestOf(destination, talvo2), destinationBefore);
        EXPECT_EQ(digestOf(source, talvo1), sourceChanged);
        // The change is undone so the next case starts from the data prepare expects.
        if (c.undo != nullptr)
            source.execute(QLatin1String(c.undo), {alice});
    }
}

// Another administrator edits the subscriber on the source while the move copies its
// recordings: removed with the subscriber, the edit would be lost. The removal compares
// the subscriber again within its own transaction and keeps it, with the edit. The log
// tells the take-back once it is done, not when the removal is refused.
TEST_F(MoveEngineTest, AnEditMadeDuringTheCopyKeepsTheSubscriberOnTheSource)
{
    const QString alice = idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("asmith"));
    // Each edit is undone once the move is over.
    const struct {
        const char* name;
        const char* edit;
        const char* undo;
    } cases[] = {
        {"its last and display name",
         "UPDATE Subscriber SET LastName = 'Smith-Hale', DisplayName = 'Alice Smith-Hale' WHERE SubscriberObjectId = ?",
         "UPDATE Subscriber SET LastName = 'Smith', DisplayName = 'Alice Smith' WHERE SubscriberObjectId = ?"},
        {"its extension", "UPDATE DtmfAccessId SET DtmfAccessId = '1999' WHERE ParentObjectId = ? AND IsPrimaryId = 1",
         "UPDATE DtmfAccessId SET DtmfAccessId = '1001' WHERE ParentObjectId = ? AND IsPrimaryId = 1"},
    };
    // The source's directory-wide row of the subscriber takes the edit when the directory
    // is led back to it.
    const auto withoutGlobalRows = [](QStringList digest) {
        digest.removeIf([](const QString& line) { return line.startsWith(QLatin1String("GlobalSubscriber:")); });
        return digest;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run.failedObjects.clear();
        prepare(QStringLiteral("asmith"));
        const QStringList sourceBefore = digestOf(source, talvo1);
        const QStringList destinationBefore = digestOf(destination, talvo2);
        // The log's length before the move, so only the lines this move adds are searched.
        const qsizetype logBefore = newLogText().size();
        // The edit lands while the greetings are copied, after the engine has read the subscriber.
        progress.onStatus = [&](const QString& line) {
            if (line == QStringLiteral("Copying greetings..."))
                source.execute(QLatin1String(c.edit), {alice});
        };

        // The delete engine's removal must compare the subscriber again within its own
        // transaction, which the double does not.
        moveOneRemovingWithTheDeleteEngine();
        // The callback is cleared so later status lines of other runs do not edit the source.
        progress.onStatus = {};

        const QString failure = run.context.value(K::MoveFailure);
        EXPECT_EQ(failure, QStringLiteral("The subscriber was not moved and stays on the source server with the change "
                                          "made there: it changed on TALVO1 during the move, by another administrator "
                                          "or by the server; the move was taken back."));
        expectFailureTold(failure);
        const QString log = newLogText().mid(logBefore);
        // The take-back routine's log line splits the log into before and after the take-back.
        const qsizetype takingBack = log.indexOf(QStringLiteral("[mdlMoveObject]removeCreatedSubscriber"));
        ASSERT_GE(takingBack, 0);
        // Before the take-back the log holds only the refused removal and does not yet speak of
        // the move as taken back.
        EXPECT_TRUE(log.left(takingBack).contains(
            QStringLiteral("The object was not deleted: it changed on TALVO1 during the move, by another "
                           "administrator or by the server.\r\n")))
            << log.toStdString();
        EXPECT_FALSE(log.left(takingBack).contains(QStringLiteral("taken back"))) << log.toStdString();
        // After the take-back, the log tells the alias with the failure.
        EXPECT_TRUE(log.mid(takingBack).contains(QStringLiteral("asmith: ") + failure)) << log.toStdString();
        EXPECT_EQ(digestOf(destination, talvo2), destinationBefore);
        // Nothing of the removal is left on the source: without the edit, it is as it was,
        // and its directory-wide row of the subscriber is the source's own.
        source.execute(QLatin1String(c.undo), {alice});
        EXPECT_EQ(withoutGlobalRows(digestOf(source, talvo1)), withoutGlobalRows(sourceBefore));
        // The directory-wide row is the source's own again, with TALVO1 as home server.
        EXPECT_EQ(countOf(source, QStringLiteral("GlobalSubscriber WHERE SubscriberObjectId = ? AND HomeServer = ?"),
                          {alice, talvo1}),
                  1);
    }
}

// Another administrator removes the subscriber from the source while the move copies
// it: the move's own removal finds nothing to remove, and a subscriber that went nowhere
// through this move is not moved.
TEST_F(MoveEngineTest, ASubscriberThatLeftTheSourceDuringTheMoveIsTakenBackOffTheDestination)
{
    prepare(QStringLiteral("asmith"));
    const QStringList destinationBefore = digestOf(destination, talvo2);

    // The subscriber is removed by another administrator just as the engine asks for the move's
    // own removal.
    moveOneRemovingWithTheDeleteEngine([&] { removeOnSource(QStringLiteral("asmith")); });

    // The destination matches its digest, so what the move made was taken away.
    EXPECT_EQ(digestOf(destination, talvo2), destinationBefore);
    EXPECT_EQ(countOf(source, QStringLiteral("Subscriber WHERE Alias = 'asmith'")), 0);
    const QString failure = run.context.value(K::MoveFailure);
    EXPECT_EQ(failure, QStringLiteral("The subscriber was not moved and is no longer on the source server: it left "
                                      "TALVO1 during the move, removed there by another administrator or by the "
                                      "server."));
    expectFailureTold(failure);
}

// Two administrators move the same subscriber to the same server at once. The other's
// move has made her on TALVO2 and copies her recordings when the destination refuses
// this move's creation: she still stands on TALVO1, but the other move takes her off it
// a moment later, so this one does not tell that she stays there.
TEST_F(MoveEngineTest, AMoveRefusedWhileAnotherMovesTheSubscriberThereDoesNotTellThatItStays)
{
    // A second run with its own connections, standing for another administrator's move of the same
    // subscriber.
    WizardRun other{actionmove, false};
    ASSERT_TRUE(openTalvoDB(other.sourceConnection, talvo1));
    ASSERT_TRUE(openTalvoDB(other.destinationConnection, talvo2));
    // Both runs read the same subscriber from the source before either moves it.
    prepare(other, other.context, QStringLiteral("asmith"));
    prepare(QStringLiteral("asmith"));
    ProgressRecorder otherProgress;
    // When the other move reaches its greetings, the fixture's move starts and finds the alias
    // already taken on TALVO2.
    otherProgress.onStatus = [&](const QString& line) {
        if (line == QStringLiteral("Copying greetings..."))
            moveOne();
    };
    SourceRemovalDouble otherRemoval;

    // The other move uses a removal double of its own, which removes the subscriber from the
    // source.
    MoveEngine(otherRemoval.function()).processObject(other, otherProgress);

    // The other move succeeds: the subscriber left TALVO1 and stands once on TALVO2.
    EXPECT_FALSE(other.context.holds(K::MoveFailure));
    EXPECT_EQ(countOf(source, QStringLiteral("Subscriber WHERE Alias = 'asmith'")), 0);
    EXPECT_EQ(countOf(destination, QStringLiteral("Subscriber WHERE Alias = 'asmith'")), 1);
    // The refused move never asks its own removal double.
    EXPECT_EQ(removal.calls, 0);
    const QString failure = run.context.value(K::MoveFailure);
    // Its failure says the subscriber was not moved without saying it stays on the source, which
    // it does not for long.
    EXPECT_EQ(failure, QStringLiteral("The subscriber was not moved: it could not be created on TALVO2: The alias "
                                      "'asmith' is already in use.  TALVO2 already holds a subscriber of the same "
                                      "directory user, perhaps moved there by another administrator at the same time; "
                                      "check both servers."));
    expectFailureTold(failure);
}

} // namespace
} // namespace talvo::objectcontrol::test
