/*
 * Checks the sessions the embedded driver opens against the behaviour callers rely on. The tests
 * cover failures to open, the login switch, error reporting, affected-row counts, transactions
 * with their isolation and locks, the statement journal, value typing, and transaction calls made
 * out of order. Each test runs on the fixture's fresh database. Tests that need a second
 * connection open one on the same file, and tests that change server controls rely on the fixture
 * resetting them afterwards.
 */
#include "tests/server/embedded/EmbeddedServerFixture.h"

#include "platform/database/ServerFailure.h"

#include <sqlite3.h>

#include <chrono>

namespace talvo::test {
namespace {

using EmbeddedSessionTest = EmbeddedServerFixture;

const QString ticket = QStringLiteral("{8F3A1C22-5B6D-4E7F-9A01-23456789ABCD}");

TEST_F(EmbeddedSessionTest, AServerWithoutADatabaseIsUnreachable)
{
    // A path with no file fails to open, and so does a file holding 4096 bytes that are no
    // database; both give Fail.
    EXPECT_EQ(failureNumberOf([&] { open(folder.filePath(QStringLiteral("TALVO9.db"))); }), db::ErrorNumber::Fail);
    const QString notADatabase = folder.write(QStringLiteral("junk.db"), QByteArray(4096, 'x'));
    EXPECT_EQ(failureNumberOf([&] { open(notADatabase); }), db::ErrorNumber::Fail);
}

TEST_F(EmbeddedSessionTest, LoginRefusedSwitchRefusesNewSessions)
{
    controls().setLoginRefused(true);
    // While the switch is on, any new open throws LoginRefused; turning it off lets a new session
    // open again.
    EXPECT_EQ(failureNumberOf([&] { open(); }), db::ErrorNumber::LoginRefused);
    controls().setLoginRefused(false);
    EXPECT_NE(open(), nullptr);
}

TEST_F(EmbeddedSessionTest, FailedStatementsReportTheServerText)
{
    try {
        run(QStringLiteral("SELECT RoutingRuleObjectId FROM [vw_NoRule]"));
        FAIL() << "the statement ran";
    } catch (const db::ServerFailure& failure) {
        EXPECT_EQ(failure.number(), db::ErrorNumber::ErrorsInCommand);
        EXPECT_TRUE(failure.description().contains(QLatin1String("vw_NoRule"))) << failure.description().toStdString();
        ASSERT_EQ(failure.records().size(), 1);
    }
    // The statement has one placeholder but no values are given, and the mismatch is also reported
    // as a command error.
    EXPECT_EQ(failureNumberOf([&] { run(QStringLiteral("SELECT ? FROM Servers"), {}); }), db::ErrorNumber::ErrorsInCommand);
}

TEST_F(EmbeddedSessionTest, WritesReportTheRowsTheyChanged)
{
    const QString insert = QStringLiteral("INSERT INTO DirectorySyncTicket (Ticket) VALUES (?)");
    EXPECT_EQ(run(insert, {ticket}).rowsAffected, 1);
    // The same ticket can be inserted twice, and a write carries no result rows.
    EXPECT_FALSE(run(insert, {ticket}).hasRows);
    // Both inserted rows match the ticket, so the delete reports 2.
    EXPECT_EQ(run(QStringLiteral("DELETE FROM DirectorySyncTicket WHERE Ticket = ?"), {ticket}).rowsAffected, 2);
    // A read reports -1 rows affected instead of a count.
    EXPECT_EQ(run(QStringLiteral("SELECT * FROM DirectorySyncTicket")).rowsAffected, -1);
}

TEST_F(EmbeddedSessionTest, TransactionsCoverStatementsAndProcedures)
{
    const QString insert = QStringLiteral("INSERT INTO DirectorySyncTicket (Ticket) VALUES (?)");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM DirectorySyncTicket");
    const auto other = open();

    session->beginTransaction();
    run(insert, {ticket});
    EXPECT_EQ(firstColumn(count), QVariantList{1});
    // The second session does not see the insert that is not yet committed.
    EXPECT_EQ(other->execute(count, {}).rows[0][0], QVariant(0));
    session->rollbackTransaction();
    EXPECT_EQ(firstColumn(count), QVariantList{0});

    run(insert, {ticket});
    const QVariant rowId = firstColumn(QStringLiteral("SELECT DirectorySyncTicketObjectId FROM DirectorySyncTicket")).first();
    session->beginTransaction();
    // A procedure's delete inside the transaction is undone by the rollback, just as a plain
    // statement would be.
    session->callProcedure(QStringLiteral("sp_DeleteDirectorySyncTicket"),
                           {{QStringLiteral("@DirectorySyncTicketObjectId"), rowId}});
    session->rollbackTransaction();
    EXPECT_EQ(firstColumn(count), QVariantList{1});

    session->beginTransaction();
    run(insert, {ticket});
    session->commitTransaction();
    // The row inserted outside any transaction plus the committed one give a count of 2 on the
    // other connection.
    EXPECT_EQ(other->execute(count, {}).rows[0][0], QVariant(2));
}

// Another connection's change to what a transaction read is refused for the lock the
// transaction holds: it cannot land between the transaction's read and its own write,
// which goes through.
TEST_F(EmbeddedSessionTest, WhatATransactionReadWithLockHintsStaysAsReadUntilItEnds)
{
    run(QStringLiteral("INSERT INTO TalvoSetupParameters (Name, Value) VALUES ('@Checked', 'as read')"));
    // Refused at once rather than after the server's wait for the lock.
    controls().setLockWait(std::chrono::milliseconds(0));
    const auto other = open();

    session->beginTransaction();
    // The lock hints make this read keep its lock until the transaction ends.
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT Value FROM TalvoSetupParameters WITH (UPDLOCK, HOLDLOCK) "
                                         "WHERE Name = '@Checked'")),
              QVariantList{QStringLiteral("as read")});
    try {
        other->execute(QStringLiteral("UPDATE TalvoSetupParameters SET Value = 'changed' WHERE Name = '@Checked'"),
                       {});
        ADD_FAILURE() << "the change landed inside the transaction";
    } catch (const db::ServerFailure& refusal) {
        EXPECT_EQ(refusal.number(), db::ErrorNumber::ErrorsInCommand);
        ASSERT_EQ(refusal.records().size(), 1);
        // With no lock wait, the other connection's update is refused at once with SQLITE_BUSY as
        // its native error.
        EXPECT_EQ(refusal.records()[0].nativeError, SQLITE_BUSY) << refusal.description().toStdString();
    }
    // The session holding the lock can still write the row it read.
    run(QStringLiteral("UPDATE TalvoSetupParameters SET Value = 'written' WHERE Name = '@Checked'"));
    session->commitTransaction();

    EXPECT_EQ(other->execute(QStringLiteral("SELECT Value FROM TalvoSetupParameters WHERE Name = '@Checked'"), {})
                  .rows[0][0],
              QVariant(QStringLiteral("written")));
}

// What a session runs, a procedure's own statements included, can be replayed as it
// stands; a trigger's statements come with the statement that fires them.
TEST_F(EmbeddedSessionTest, TheStatementJournalHoldsWhatTheDatabaseRanWithItsValues)
{
    run(QStringLiteral("INSERT INTO DirectorySyncTicket (Ticket) VALUES (?)"), {ticket});
    controls().setStatementJournal(true);
    const auto journalled = open();
    const QVariant rowId =
        journalled
            ->execute(QStringLiteral("SELECT DirectorySyncTicketObjectId FROM DirectorySyncTicket WHERE Ticket = ?"),
                      {ticket})
            .rows[0][0];
    journalled->callProcedure(QStringLiteral("sp_DeleteDirectorySyncTicket"),
                              {{QStringLiteral("@DirectorySyncTicketObjectId"), rowId}});
    journalled->execute(QStringLiteral("DELETE FROM vw_InterviewHandler WHERE InterviewHandlerObjectId = ?"), {ticket});
    run(QStringLiteral("SELECT 1"));

    const QStringList statements = controls().statementJournal();
    EXPECT_TRUE(statements.contains(
        QStringLiteral("SELECT DirectorySyncTicketObjectId FROM DirectorySyncTicket WHERE Ticket = '%1'").arg(ticket)));
    // The procedure's own delete is journalled with the row id it was given.
    EXPECT_TRUE(
        statements.contains(QStringLiteral("DELETE FROM DirectorySyncTicket WHERE DirectorySyncTicketObjectId = '%1'")
                                .arg(rowId.toString())))
        << statements.join(QLatin1Char('\n')).toStdString();
    // The run ends with a delete through a view, and the last journal entry must be a statement,
    // not a line starting with "--".
    EXPECT_FALSE(statements.last().startsWith(QStringLiteral("--")));
    // The fixture's session was opened before the journal was switched on, so its SELECT 1 must
    // not be journalled.
    EXPECT_FALSE(statements.contains(QStringLiteral("SELECT 1")));
}

TEST_F(EmbeddedSessionTest, ValuesComeBackWithTheTypeOfWhatTheyHold)
{
    // Pairs a value expected back with the column type expected for it.
    struct Expected {
        QVariant value;
        db::DataType type; // of a column that declares none
    };
    // Each entry matches one literal of the query, in order. A number beyond 32 bits is expected
    // as qlonglong and BigInt, and empty text, an empty blob and NULL must stay distinct from each
    // other.
    const QList<Expected> expected{
        {7, db::DataType::Integer},
        {qlonglong(5000000000), db::DataType::BigInt},
        {2.5, db::DataType::Double},
        {QStringLiteral("Émile"), db::DataType::VarWChar},
        {QString(QLatin1String("")), db::DataType::VarWChar},
        {QByteArray("\0\xff", 2), db::DataType::VarBinary},
        {QByteArray(), db::DataType::VarBinary},
        {QVariant(), db::DataType::VarWChar},
    };
    const db::CompactResult result =
        session->executeCompact(QStringLiteral("SELECT 7, 5000000000, 2.5, 'Émile', '', x'00ff', x'', NULL"), {});
    ASSERT_EQ(result.rows.rowCount(), 1);
    ASSERT_EQ(result.columns.size(), expected.size());
    for (int column = 0; column < expected.size(); ++column) {
        SCOPED_TRACE(column);
        const QVariant value = result.rows.value(0, column);
        EXPECT_EQ(value, expected[column].value);
        // Equal values are not enough: the Qt type must match too, so a 7 returned as qlonglong
        // would not pass.
        EXPECT_EQ(value.typeId(), expected[column].value.typeId());
        // Tells a null string from an empty one: NULL must read as null, while '' reads as empty
        // but not null.
        EXPECT_EQ(value.toString().isNull(), expected[column].value.toString().isNull());
        // The NULL column declares no type and is expected to report VarWChar.
        EXPECT_EQ(result.columns[column].type, expected[column].type);
    }
}

TEST_F(EmbeddedSessionTest, TransactionCallsOutOfOrderFail)
{
    // Committing when no transaction has begun fails.
    EXPECT_EQ(failureNumberOf([&] { session->commitTransaction(); }), db::ErrorNumber::ErrorsInCommand);
    session->beginTransaction();
    // Beginning a second transaction while one is open also fails.
    EXPECT_EQ(failureNumberOf([&] { session->beginTransaction(); }), db::ErrorNumber::ErrorsInCommand);
}

} // namespace
} // namespace talvo::test
