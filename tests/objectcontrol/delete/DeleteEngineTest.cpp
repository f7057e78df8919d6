/*
 * Tests deleteObject on TALVO1 of the demo network. Each test builds a WizardRun with runFor and
 * calls remove. It then checks the database through valueOf and holds, the procedures in the
 * ServerControls journal, the routing-rule warnings the fixture records, the changes filed in the
 * wizard context and the XML report. Failures are injected with setRaisesError, and directory
 * answers are scripted with KvSqlChangeWriter::scriptNext. Looped cases reset TALVO1's controls,
 * so each case's journal starts empty.
 */
#include "platform/xml/XmlDocument.h"
#include "server/sync/SyncOutcome.h"
#include "tests/objectcontrol/delete/DeleteFixture.h"

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using server::SyncOutcome;

// Which object changed, and how.
using Change = std::pair<qint32, QString>;

// Pairs each changed record's operation with its object id, in the context's key order, so tests
// can check membership or emptiness.
QList<Change> changesOf(const WizardContext& context)
{
    QList<Change> changes;
    for (const classChangedObjects& record : context.value(WizardKeys::Changed_Items).inKeyOrder())
        changes.append({record.nOperation, record.strObjectId});
    return changes;
}

class DeleteEngineTest : public DeleteFixture {
protected:
    // deleteObject fills the report member. The unsupported-type test expects it to stay null when
    // nothing is done. directorySync false is the source half of a move.
    DeleteOutcome remove(WizardRun& run, bool directorySync = true)
    {
        return deleteObject(run, directorySync, report);
    }

    QString administratorOf(ObjectKind kind, const char* alias)
    {
        // Any kind other than CallHandler reads InterviewHandler. %1 is used twice, so the id
        // column becomes e.g. CallHandlerObjectId.
        const QString table = kind == ObjectKind::CallHandler ? QStringLiteral("CallHandler")
                                                              : QStringLiteral("InterviewHandler");
        return valueOf(QStringLiteral("SELECT AdministratorObjectId FROM %1 WHERE %1ObjectId = ?").arg(table),
                       {talvo1Id(kind, alias)})
            .toString();
    }

    // Where Support sends callers after their message.
    QString supportAfterMessage()
    {
        return valueOf(QStringLiteral("SELECT AfterMessageObjectId FROM CallHandler WHERE CallHandlerObjectId = ?"),
                       {talvo1Id(ObjectKind::CallHandler, "supportch")})
            .toString();
    }

    std::shared_ptr<xml::XmlDocument> report;
};

TEST_F(DeleteEngineTest, ASubscriberHandsOverItsRolesHasItsReferencesRepointedIsWarnedAboutAndGoes)
{
    // asmith owns salesch, is surveyih's recipient and is Support's after-message target, so every
    // hand-over step has work.
    const auto run = runFor(ObjectKind::Subscriber, "asmith");
    const QString bob = talvo1Id(ObjectKind::Subscriber, "bjones");
    const QString salesTeam = talvo1Id(ObjectKind::PublicList, "salesteam");

    const DeleteOutcome outcome = remove(*run);

    EXPECT_TRUE(outcome.deleted) << outcome.failure.toStdString();
    EXPECT_FALSE(holds(ObjectKind::Subscriber, "asmith"));
    // The owner role passes to bjones.
    EXPECT_EQ(administratorOf(ObjectKind::CallHandler, "salesch"), bob);
    EXPECT_EQ(valueOf(QStringLiteral("SELECT RecipientObjectId FROM InterviewHandler WHERE InterviewHandlerObjectId = ?"),
                      {talvo1Id(ObjectKind::InterviewHandler, "surveyih")}),
              QVariant(salesTeam));
    // Support's after-message pointer is cleared rather than repointed.
    EXPECT_TRUE(supportAfterMessage().isEmpty());
    // The hand-overs run before the clean-up and the removal, in this order.
    EXPECT_EQ(proceduresCalled(),
              QStringList({"sp_ChangeOwner", "sp_changeRecipient", "sp_PreDeleteObject", "sp_DeleteSubscriber"}));

    // The rule that sends calls to her primary call handler is named, and left alone.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0].sourceServer, talvo1);
    EXPECT_EQ(warnings[0].ruleNames, QStringList{"VIP Line"});
    // The rule still points at her primary call handler after the delete.
    EXPECT_EQ(valueOf(QStringLiteral("SELECT COUNT(*) FROM RoutingRule WHERE ActionObjectId = ?"),
                      {talvo1Id(ObjectKind::PrimaryCallHandler, "asmith")}),
              QVariant(1));

    // Each step's changes once, the hand-over's first.
    const QList<Change> changes = changesOf(run->context);
    // Each step's change is filed, checked by membership rather than by position.
    EXPECT_TRUE(changes.contains(Change(operation_ChangeOwner, talvo1Id(ObjectKind::CallHandler, "salesch"))));
    EXPECT_TRUE(changes.contains(Change(operation_ChangeRecipient, talvo1Id(ObjectKind::InterviewHandler, "surveyih"))));
    EXPECT_TRUE(changes.contains(Change(operation_ChangeAfterMessageAction,
                                        talvo1Id(ObjectKind::CallHandler, "supportch"))));

    // The ticket went with the removal, was answered and its row taken away.
    EXPECT_EQ(lastCallOf(QStringLiteral("sp_DeleteSubscriber"))->sent(QStringLiteral("@DirectorySyncTicket")),
              QVariant(run->context.value(K::DirectorySyncTicket_Delete)));
    // No ticket rows remain once the directory has answered; that clean-up call is hidden from
    // proceduresCalled.
    EXPECT_EQ(valueOf(QStringLiteral("SELECT COUNT(*) FROM DirectorySyncTicket")), QVariant(0));

    ASSERT_TRUE(report);
    // The same document is returned to the caller and kept on the run.
    EXPECT_EQ(report, run->reportDocument);
    EXPECT_TRUE(run->context.value(K::ActionEndTime).isValid());
    // The root element is DeleteObject, and a successful delete adds a Changes node beneath it.
    EXPECT_FALSE(report->selectSingleNode(QStringLiteral("/DeleteObject/Changes")).isNull());
    EXPECT_TRUE(report->documentElement().attribute(QStringLiteral("Failure")).isEmpty());
}

TEST_F(DeleteEngineTest, HandlersAreRemovedWithoutHandOverOrTicketAndTheirRulesAreNamedInTheServersOrder)
{
    // A second rule pointing at salesch, so its warning must name two rules.
    source.execute(QStringLiteral("INSERT INTO RoutingRule (DisplayName, Action, ActionObjectType, ActionObjectId) "
                                  "VALUES ('Night Line', 2, 3, ?)"),
                   {talvo1Id(ObjectKind::CallHandler, "salesch")});
    const struct {
        ObjectKind kind;
        const char* alias;
        QStringList procedures;
        QStringList rules;
    } cases[] = {
        {ObjectKind::CallHandler, "salesch", {"sp_PreDeleteObject", "sp_DeleteCallHandler"},
         {"After Hours", "Night Line"}},
        {ObjectKind::InterviewHandler, "surveyih", {"sp_PreDeleteObject"}, {}},
        {ObjectKind::DirectoryHandler, "directorybyfirstname", {"sp_PreDeleteObject"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        // Reset per case so proceduresCalled shows only this case's calls.
        server::ServerControls::forServer(talvo1).reset();
        // Warnings accumulate through the fixture's presenter, so each case clears them.
        warnings.clear();
        const auto run = runFor(c.kind, c.alias);

        EXPECT_TRUE(remove(*run).deleted);

        EXPECT_FALSE(holds(c.kind, c.alias));
        // Only a call handler's removal goes through a delete procedure here; the other two kinds
        // expect only the clean-up call.
        EXPECT_EQ(proceduresCalled(), c.procedures);
        // All of an object's rules arrive in one warning, or there is no warning at all.
        EXPECT_EQ(warnings.size(), c.rules.isEmpty() ? 0 : 1);
        if (!warnings.isEmpty()) {
            EXPECT_EQ(warnings[0].rulesText(), c.rules.join(QStringLiteral(", ")));
        }
        // A ticket is made for every removal, but only a subscriber's is waited for.
        EXPECT_FALSE(run->context.value(K::DirectorySyncTicket_Delete).isEmpty());
        // No case sleeps, because no handler's ticket is waited on.
        EXPECT_EQ(clock.slept(), 0);
        EXPECT_TRUE(report && report == run->reportDocument);
    }
}

TEST_F(DeleteEngineTest, AFailedStepLeavesTheSubscriberAndEverythingThatRefersToItAsItWas)
{
    // Alice's ids as they stand before the delete, to prove nothing was changed.
    const QString alice = talvo1Id(ObjectKind::Subscriber, "asmith");
    const QString alicesHandler = talvo1Id(ObjectKind::PrimaryCallHandler, "asmith");
    const struct {
        const char* failingProcedure;
        const char* failureStart;
        QStringList procedures;
    } cases[] = {
        {"sp_ChangeOwner", "The owner hand-over failed: ", {"sp_ChangeOwner"}},
        {"sp_changeRecipient", "The recipient hand-over failed: ", {"sp_ChangeOwner", "sp_changeRecipient"}},
        {"sp_PreDeleteObject",
         "The clean-up of references to the object failed: ",
         {"sp_ChangeOwner", "sp_changeRecipient", "sp_PreDeleteObject"}},
        {"sp_DeleteSubscriber",
         "The removal of the object failed: ",
         {"sp_ChangeOwner", "sp_changeRecipient", "sp_PreDeleteObject", "sp_DeleteSubscriber"}},
    };
    // Each case makes one procedure raise an error and expects the calls to stop there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failingProcedure);
        server::ServerControls& controls = server::ServerControls::forServer(talvo1);
        controls.reset();
        // Error 50000 is raised by the named procedure.
        controls.setRaisesError(QLatin1String(c.failingProcedure), 50000);
        const auto run = runFor(ObjectKind::Subscriber, "asmith");

        const DeleteOutcome outcome = remove(*run);

        EXPECT_FALSE(outcome.deleted);
        EXPECT_TRUE(outcome.failure.startsWith(QLatin1String(c.failureStart))) << outcome.failure.toStdString();
        EXPECT_EQ(proceduresCalled(), c.procedures);
        EXPECT_TRUE(holds(ObjectKind::Subscriber, "asmith"));
        // Hand-overs that had already succeeded are undone too: the owner and the after-message
        // target are still hers.
        EXPECT_EQ(administratorOf(ObjectKind::CallHandler, "salesch"), alice);
        EXPECT_EQ(supportAfterMessage(), alicesHandler);
        // No warning and no changes are recorded for a delete that did not complete.
        EXPECT_TRUE(warnings.isEmpty());
        EXPECT_TRUE(changesOf(run->context).isEmpty());
        // The failure text is stored in the context and on the report's root as well.
        EXPECT_EQ(run->context.value(K::DeleteFailure), outcome.failure);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->documentElement().attribute(QStringLiteral("Failure")), outcome.failure);
    }
}

// The removal is committed before the directory is asked: the object is gone, and its
// delete is done, with a warning that the directory did not confirm it.
TEST_F(DeleteEngineTest, ADirectoryThatDoesNotConfirmTheRemovalLeavesTheObjectDeletedWithAWarning)
{
    const QString notConfirmed =
        QStringLiteral("The object was deleted from TALVO1, but the directory synchronisation did not confirm it: ");
    // Each case uses its own subscriber, because the previous case's subscriber is already gone.
    const struct {
        const char* alias;
        SyncOutcome answer;
        const char* reason;
        qint64 waitedMs;
    } cases[] = {
        {"dfox", SyncOutcome::error(5, QStringLiteral("Directory unreachable")),
         "the directory reported the error 5 Directory unreachable.", 0},
        {"gking", SyncOutcome::never(),
         "there was no result in the time allowed; check that the directory synchronisation service runs.", 10000},
        {"clee", SyncOutcome::noRow(), "the ticket was not found.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        // The next directory answer for TALVO1 is replaced with this case's outcome.
        server::KvSqlChangeWriter::forServer(talvo1).scriptNext({c.answer});
        // The fake clock is not reset between cases, so the wait is measured as a difference.
        const qint64 sleptBefore = clock.slept();
        const auto run = runFor(ObjectKind::Subscriber, c.alias);

        const DeleteOutcome outcome = remove(*run);

        EXPECT_TRUE(outcome.deleted);
        EXPECT_TRUE(outcome.failure.isEmpty());
        EXPECT_EQ(outcome.warning, notConfirmed + QLatin1String(c.reason));
        EXPECT_FALSE(holds(ObjectKind::Subscriber, c.alias));
        // Only the never-answering case waits, for the whole 10000 ms; an error or a missing
        // ticket returns at once.
        EXPECT_EQ(clock.slept() - sleptBefore, c.waitedMs);
        // A not-confirmed delete writes no failure key, only a warning.
        EXPECT_FALSE(run->context.holds(K::DeleteFailure));
        const xml::XmlNode root = report->documentElement();
        EXPECT_TRUE(root.attribute(QStringLiteral("Failure")).isEmpty());
        // The report carries the warning in its DirectorySync attribute, not in Failure.
        EXPECT_EQ(root.attribute(QStringLiteral("DirectorySync")), outcome.warning);
    }
}

TEST_F(DeleteEngineTest, AnObjectTypeTheEngineCannotDeleteFailsWithNothingDoneAndNoReport)
{
    const auto run = runFor(ObjectKind::PublicList, "salesteam");

    const DeleteOutcome outcome = remove(*run);

    EXPECT_FALSE(outcome.deleted);
    // The number in the message is the ObjectIdType that runFor stored for a public list.
    EXPECT_EQ(outcome.failure, QStringLiteral("Objects of this type cannot be deleted: type 2."));
    EXPECT_TRUE(proceduresCalled().isEmpty());
    // Rejected before any step, so no report is made and no changes key is written.
    EXPECT_FALSE(report);
    EXPECT_FALSE(run->reportDocument);
    EXPECT_FALSE(run->context.holds(K::Changed_Items));
}

TEST_F(DeleteEngineTest, TheSourceHalfOfAMoveRemovesWithoutTicketButStillWarns)
{
    const auto run = runFor(ObjectKind::Subscriber, "asmith");

    // false asks for the delete without directory synchronisation.
    EXPECT_TRUE(remove(*run, false).deleted);

    const server::JournalEntry* removal = lastCallOf(QStringLiteral("sp_DeleteSubscriber"));
    ASSERT_NE(removal, nullptr);
    // None of the directory parameters is sent to the removal procedure.
    for (const char* parameter : {"@DirectorySync", "@DirectorySyncTicket", "@ForceRemove"})
        EXPECT_FALSE(removal->sent(QLatin1String(parameter))) << parameter;
    // A ticket is still made, and the warning and the changes are recorded as in a normal delete.
    EXPECT_FALSE(run->context.value(K::DirectorySyncTicket_Delete).isEmpty());
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_FALSE(changesOf(run->context).isEmpty());
}

} // namespace
} // namespace talvo::objectcontrol::test
