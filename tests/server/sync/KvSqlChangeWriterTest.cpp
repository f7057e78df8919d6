/*
 * Exercises the change writer that answers directory synchronisation tickets: how scripted
 * outcomes play out over the reads of a ticket, the Result text it leaves, linking imported
 * subscribers to their directory id, the directory user link kept across modify and delete, the
 * sections it appends to the server's log, and the marking of directory entries. Each test writes
 * a ticket and then reads it as callers do, up to SyncOutcome::lastCallerRead times, turning each
 * read into a short token so a whole run of reads compares as one string. Outcomes queued with
 * scriptNext go to tickets in writing order, and a ticket with none queued is answered with
 * success.
 */
#include "tests/server/sync/SyncFixture.h"

#include "platform/directory/DirectoryConnection.h"
#include "server/sync/DirectoryLink.h"
#include "tests/support/FakeClock.h"
#include "tools/testdirectory/TestDirectory.h"

#include <QFile>
#include <QRegularExpression>
#include <QUuid>

namespace talvo::test {
namespace {

using server::SyncOutcome;

// What one read of a ticket found: "-" no row, "N" a pending row, else the Result of
// each row found ("00" for two).
QString observation(const db::ResultSet& rows)
{
    // Column 1 of each row is the Result, so a completed row gives its Result, such as "0", and a
    // duplicated ticket gives one token character per row.
    if (rows.rows.isEmpty())
        return QStringLiteral("-");
    QString seen;
    for (const QList<QVariant>& row : rows.rows)
        seen += row.at(1).isNull() ? QStringLiteral("N") : row.at(1).toString();
    return seen;
}

// The expected observations of the callers' eleven reads, as runs of one observation.
QString reads(std::initializer_list<std::pair<const char*, int>> runs)
{
    // Expands runs in order: {{"N", 2}, {"0", 9}} gives "N N 0 0 0 0 0 0 0 0 0", eleven tokens
    // joined by spaces just as observeCallerReads joins them.
    QStringList seen;
    for (const auto& [observation, count] : runs)
        for (int read = 0; read < count; ++read)
            seen.append(QLatin1String(observation));
    return seen.join(u' ');
}

class KvSqlChangeWriterTest : public SyncFixture {
protected:
    // Reads the ticket as often as the callers do at most.
    QString observeCallerReads(const QString& ticket)
    {
        QStringList seen;
        // Reads 1 through lastCallerRead inclusive; each counts as a read of the ticket, so later
        // reads see later stages of the outcome.
        for (int read = 1; read <= SyncOutcome::lastCallerRead; ++read)
            seen.append(observe(ticket));
        return seen.join(u' ');
    }

    // The observation of one read, or "F" when the read failed as a dropped connection does.
    QString observe(const QString& ticket)
    {
        // Only a failure numbered Fail becomes "F"; any other failure yields its description, so
        // an unexpected error shows up in the compared text instead of ending the test.
        try {
            return observation(readTicket(ticket));
        } catch (const Failure& failure) {
            return failure.number() == db::ErrorNumber::Fail ? QStringLiteral("F") : failure.description();
        }
    }

    // Gives a null QVariant when the subscriber has no row in the table.
    QVariant directoryIdIn(const QString& table, const QString& subscriberId)
    {
        return firstColumn(QStringLiteral("SELECT DirectoryId FROM %1 WHERE SubscriberObjectId = ?").arg(table),
                           {subscriberId})
            .value(0);
    }

    // A subscriber with its GlobalSubscriber copy, as sp_CreateSubscriber leaves an
    // imported one: no DirectoryId until the change writer links it.
    QString addSubscriber(const QString& alias, const QVariant& directoryId = {})
    {
        // Both tables get the same id and alias, and the DirectoryId given, null by default.
        const QString id = db::newGuidText();
        for (const char* table : {"Subscriber", "GlobalSubscriber"})
            run(QStringLiteral("INSERT INTO %1 (SubscriberObjectId, Alias, DirectoryId) VALUES (?, ?, ?)")
                    .arg(QLatin1String(table)),
                {id, alias, directoryId});
        return id;
    }
};

struct OutcomeCase {
    const char* name;
    std::optional<SyncOutcome> scripted; // none: the default outcome
    QString expectedReads;
};

class ScriptedOutcomeTest : public KvSqlChangeWriterTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ScriptedOutcomeTest, PlaysOutOverTheReadsOfTheTicket)
{
    // Without a scripted outcome the ticket takes the default one, success from the first read.
    if (GetParam().scripted)
        writer().scriptNext({*GetParam().scripted});
    const QString ticket = writeTicket();

    EXPECT_EQ(observeCallerReads(ticket), GetParam().expectedReads);
}

// Done at read n shows "N" for the first n-1 reads; AppearsAtRead4 has no row for three reads;
// ReadFails(2) fails only the second read and leaves the ticket pending after it; NoDirectoryId
// reads like the default and differs only in linking.
INSTANTIATE_TEST_SUITE_P(
    EveryOutcome, ScriptedOutcomeTest,
    ::testing::Values(OutcomeCase{"Default", std::nullopt, reads({{"0", 11}})},
                      OutcomeCase{"DoneAtRead3", SyncOutcome::doneAtRead(3), reads({{"N", 2}, {"0", 9}})},
                      OutcomeCase{"DoneAtRead10", SyncOutcome::doneAtRead(10), reads({{"N", 9}, {"0", 2}})},
                      OutcomeCase{"Error", SyncOutcome::error(5, QStringLiteral("text")), reads({{"5", 11}})},
                      OutcomeCase{"Never", SyncOutcome::never(), reads({{"N", 11}})},
                      OutcomeCase{"Late", SyncOutcome::late(), reads({{"N", 10}, {"0", 1}})},
                      OutcomeCase{"NoRow", SyncOutcome::noRow(), reads({{"-", 11}})},
                      OutcomeCase{"AppearsAtRead4", SyncOutcome::appearsAtRead(4), reads({{"-", 3}, {"0", 8}})},
                      OutcomeCase{"VanishesBeforeRead3", SyncOutcome::vanishesBeforeRead(3),
                                  reads({{"N", 2}, {"-", 9}})},
                      OutcomeCase{"Duplicate", SyncOutcome::duplicate(), reads({{"00", 11}})},
                      OutcomeCase{"NoDirectoryId", SyncOutcome::noDirectoryId(), reads({{"0", 11}})},
                      OutcomeCase{"ReadFails", SyncOutcome::readFails(2), reads({{"N", 1}, {"F", 1}, {"N", 9}})}),
    [](const ::testing::TestParamInfo<OutcomeCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(KvSqlChangeWriterTest, SetsTheResultStringOrLeavesItNull)
{
    // Three tickets take these outcomes in order and the fourth the default; column 2 of a read is
    // the Result string, null where the outcome gives no text.
    writer().scriptNext({SyncOutcome::error(5, QStringLiteral("Directory object not found")),
                         SyncOutcome::error(7, std::nullopt), SyncOutcome::doneAtRead(1, std::nullopt)});
    const QString first = writeTicket();
    const QString second = writeTicket();
    const QString third = writeTicket();
    const QString byDefault = writeTicket();

    EXPECT_EQ(readTicket(first).rows.value(0).value(2), QVariant(QStringLiteral("Directory object not found")));
    for (const QString& ticket : {second, third})
        EXPECT_TRUE(readTicket(ticket).rows.value(0).value(2).isNull());
    EXPECT_EQ(readTicket(byDefault).rows.value(0).value(2), QVariant(QStringLiteral("Success")));
}

TEST_F(KvSqlChangeWriterTest, GivesOutcomesInWritingOrderAndCountsReadsPerTicket)
{
    // first never completes, and second completes at its third read.
    writer().scriptNext({SyncOutcome::never(), SyncOutcome::doneAtRead(3)});
    const QString first = writeTicket();
    const QString second = writeTicket();
    // Queries by Ticket without readTicket, with Result in column 1 as observation expects; these
    // reads still count toward second's reads, as the steps below show.
    const auto readByMarker = [&](const QVariant& ticket) {
        return observation(run(QStringLiteral("SELECT DirectorySyncTicketObjectId, Result FROM DirectorySyncTicket "
                                              "WHERE Ticket = ?"),
                               {ticket}));
    };

    // second's first read, even though it passes a QUuid rather than text.
    EXPECT_EQ(readByMarker(QUuid::fromString(second)), QStringLiteral("N"));
    EXPECT_EQ(observe(first), QStringLiteral("N"));
    EXPECT_EQ(observe(first), QStringLiteral("N"));
    // Bare lower-case text names the same ticket: its second read.
    EXPECT_EQ(observe(second.mid(1, 36).toLower()), QStringLiteral("N"));
    // second's third read: done at read 3, so "0".
    EXPECT_EQ(readByMarker(second), QStringLiteral("0"));
    // first's reads are counted apart from second's, and since it never completes it stays "N".
    EXPECT_EQ(observe(first), QStringLiteral("N"));
}

TEST_F(KvSqlChangeWriterTest, TakesOnCommittedTicketsOnly)
{
    // While the transaction that wrote the ticket is open the ticket stays pending; after the
    // commit the next read sees it answered.
    session->beginTransaction();
    const QString ticket = writeTicket();
    EXPECT_EQ(observe(ticket), QStringLiteral("N"));
    session->commitTransaction();

    EXPECT_EQ(observe(ticket), QStringLiteral("0"));
}

struct LinkCase {
    const char* name;
    std::optional<SyncOutcome> scripted;
    bool links;
};

class DirectoryLinkTest : public KvSqlChangeWriterTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(DirectoryLinkTest, LinksTheWaitingSubscribersOnlyOnASuccess)
{
    if (GetParam().scripted)
        writer().scriptNext({*GetParam().scripted});
    // A subscriber that already has a DirectoryId keeps it whatever the outcome.
    const QVariant earlierId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    const QString imported = addSubscriber(QStringLiteral("NewUser"));
    const QString linked = addSubscriber(QStringLiteral("asmith"), earlierId);
    // All caller reads are spent, so even Late has finished before the check.
    observeCallerReads(writeTicket());

    // The id comes from the lowercase alias while the subscriber is NewUser, so the alias's case
    // does not change it.
    const QVariant expected =
        GetParam().links ? QVariant(server::directoryIdOf(QStringLiteral("newuser"))) : QVariant();
    for (const QString& table : {QStringLiteral("Subscriber"), QStringLiteral("GlobalSubscriber")}) {
        EXPECT_EQ(directoryIdIn(table, imported), expected) << qPrintable(table);
        EXPECT_EQ(directoryIdIn(table, linked), earlierId) << qPrintable(table);
    }
}

// Late still links because it completes within the callers' reads; NoDirectoryId, Error and Never
// leave the subscriber unlinked.
INSTANTIATE_TEST_SUITE_P(ByOutcome, DirectoryLinkTest,
                         ::testing::Values(LinkCase{"Default", std::nullopt, true},
                                           LinkCase{"Late", SyncOutcome::late(), true},
                                           LinkCase{"NoDirectoryId", SyncOutcome::noDirectoryId(), false},
                                           LinkCase{"Error", SyncOutcome::error(5, QStringLiteral("text")), false},
                                           LinkCase{"Never", SyncOutcome::never(), false}),
                         [](const ::testing::TestParamInfo<LinkCase>& testInfo) { return std::string(testInfo.param.name); });

// A subscriber change handed to synchronisation leads the directory's user to the
// subscriber once it is answered with success, until the subscriber's removal is.
TEST_F(KvSqlChangeWriterTest, ASynchronisedSubscriberChangeLeadsTheDirectorysUserToTheSubscriber)
{
    const QString directoryId = server::directoryIdOf(QStringLiteral("linkuser"));
    const QString subscriber = addSubscriber(QStringLiteral("linkuser"), directoryId);
    // Calls the procedure with synchronisation on and a fresh ticket, then reads that ticket once
    // so the writer answers it before the link is checked.
    const auto handOver = [&](const char* procedure) {
        const QString ticket = db::newGuidText();
        session->callProcedure(QLatin1String(procedure), {{QStringLiteral("@SubscriberObjectId"), subscriber},
                                                          {QStringLiteral("@DirectorySync"), 1},
                                                          {QStringLiteral("@DirectorySyncTicket"), ticket}});
        readTicket(ticket);
    };

    writer().scriptNext({SyncOutcome::error(5, QStringLiteral("text"))});
    handOver("sp_ModifySubscriber");
    // The first change is answered with an error, so no link is made.
    EXPECT_EQ(server::directoryUserLink(directoryId), std::nullopt);

    handOver("sp_ModifySubscriber");
    // The second change gets the default success, which links the user to this server and
    // subscriber; the deletion then removes the link.
    EXPECT_EQ(server::directoryUserLink(directoryId), (server::DirectoryUserLink{serverName, subscriber}));

    handOver("sp_DeleteSubscriber");
    EXPECT_EQ(server::directoryUserLink(directoryId), std::nullopt);
}

TEST(DirectoryIdTest, IsThirtyTwoUpperCaseHexDigitsOfTheAliasInAnyCase)
{
    const QString id = server::directoryIdOf(QStringLiteral("NewUser"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(id).hasMatch()) << qPrintable(id);
    EXPECT_EQ(server::directoryIdOf(QStringLiteral("newuser")), id);
    EXPECT_NE(server::directoryIdOf(QStringLiteral("newuser2")), id);
}

TEST_F(KvSqlChangeWriterTest, AppendsASectionPerCompletedTicketToTheServersLog)
{
    // The fake clock fixes the time stamped into each section marker.
    const FakeClock clock;
    // The log is appended to, so these earlier lines must come back unchanged at its start; lines
    // end in \r\r\n.
    const QByteArray earlier = "***** earlier run *****\r\r\nnothing to do\r\r\n";
    folder.write(QStringLiteral("TALVO1/Vandrel/LOGS/SQLSYNC.TXT"), earlier);
    writer().scriptNext({SyncOutcome::error(5, QStringLiteral("Directory object not found")), SyncOutcome::never(),
                         SyncOutcome::noDirectoryId()});
    // failed, pending and unlinked take the three scripted outcomes and linking takes the default;
    // newuser exists before any ticket is read, so both successes report on it.
    const QString failed = writeTicket();
    const QString pending = writeTicket();
    const QString unlinked = writeTicket();
    addSubscriber(QStringLiteral("newuser"));
    const QString linking = writeTicket();
    for (const QString& ticket : {failed, pending, unlinked, linking})
        observe(ticket);

    QFile log(syncLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Stamped from the fake clock; the never-answered ticket writes no section between failed and
    // unlinked.
    const QString marker = QStringLiteral("***** KvSqlChangeWriter 2026-12-13 06:23:35 *****\r\r\n");
    EXPECT_EQ(QString::fromLatin1(log.readAll()),
              QString::fromLatin1(earlier)
                  + marker + QStringLiteral("Ticket = %1\r\r\nResult = 5 :Directory object not found\r\r\n").arg(failed)
                  + marker
                  + QStringLiteral("Ticket = %1\r\r\nResult = 0 :Success\r\r\n"
                                   "Subscriber newuser: no directory object found\r\r\n")
                        .arg(unlinked)
                  + marker
                  + QStringLiteral("Ticket = %1\r\r\nResult = 0 :Success\r\r\n"
                                   "Subscriber newuser: linked to directory object %2\r\r\n")
                        .arg(linking, server::directoryIdOf(QStringLiteral("newuser"))));
}

TEST_F(KvSqlChangeWriterTest, MarksTheLinkedUsersInTheDirectoryThisComputerNamesAndLogsWhatItCouldNot)
{
    testdirectory::TestDirectory directory(folder.filePath(QStringLiteral("directory")));
    const QString location = db::newGuidText();
    const QString jsmith = addSubscriber(QStringLiteral("jsmith"));
    // jsmith gets a location and extension 1041, which the marking copies onto the matching
    // directory entry.
    run(QStringLiteral("UPDATE Subscriber SET LocationObjectId = ? WHERE SubscriberObjectId = ?"), {location, jsmith});
    run(QStringLiteral("INSERT INTO DtmfAccessId (DtmfAccessId, ParentObjectId, ParentObjectIdType, IsPrimaryId) "
                       "VALUES ('1041', ?, 1, 1)"),
        {jsmith});
    // No directory user has nobody's alias and directory id, which the log reports below.
    addSubscriber(QStringLiteral("nobody"));
    observe(writeTicket());

    // The directory entry of jsmith, with the comma in its name escaped.
    const QString jsmithEntry = QStringLiteral("CN=Smith\\, Jo,CN=Users,DC=talvo,DC=test");
    directory::DirectoryConnection reader(directory.settings());
    const directory::DirectoryObject marked = reader.bindObject(QStringLiteral("LDAP://") + jsmithEntry);
    EXPECT_EQ(marked.get(QStringLiteral("marroOvluUMLocationObjectId")), QVariant(location));
    EXPECT_EQ(marked.get(QStringLiteral("marroOvluDtmfId")), QVariant(QStringLiteral("1041")));
    EXPECT_EQ(marked.get(QStringLiteral("marroOvluObjectType")), QVariant(QStringLiteral("1")));

    // With the directory stopped, marking bjones fails; only the start of that log line is
    // checked, since its reason is not compared.
    directory.stop();
    addSubscriber(QStringLiteral("bjones"));
    observe(writeTicket());

    QFile log(syncLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString written = QString::fromLatin1(log.readAll());
    // The entry as the directory writes its name.
    const QRegularExpression markedLine(
        QStringLiteral("Subscriber jsmith: directory entry CN=Smith\\\\(,|2C) Jo,CN=Users,DC=talvo,DC=test marked as "
                       "a subscriber\r\r\n"),
        QRegularExpression::CaseInsensitiveOption);
    // The comma may be written as "\," or as "\2C", in either letter case.
    EXPECT_TRUE(markedLine.match(written).hasMatch()) << qPrintable(written);
    for (const QString& line :
         {QStringLiteral("Subscriber nobody: directory entry not written: no user of that alias has the directory id "
                         "%1\r\r\n")
              .arg(server::directoryIdOf(QStringLiteral("nobody"))),
          QStringLiteral("Subscriber bjones: directory entry not written: ")})
        EXPECT_TRUE(written.contains(line)) << qPrintable(line) << "\n" << qPrintable(written);
}

} // namespace
} // namespace talvo::test
