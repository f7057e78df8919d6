/*
 * Tests that appendSqlSynkLog copies the last section of a server's SQLSYNC.TXT into the test's
 * log. writeSyncLog puts the file in a LOGS folder beside TALVO2's share folder. copiedLines reads
 * the fixture's log from an offset and keeps only the text after the "SQLSYNK.TXT) " tag. Each
 * case records the log's size before the call, so earlier cases' lines are never compared.
 */
#include "importcontrol/database/DirectorySyncCheck.h"

#include "platform/ServerShares.h"
#include "tests/importcontrol/ImportDatabaseFixture.h"

#include <QDir>
#include <QFileInfo>

namespace talvo::importcontrol::test {
namespace {

class SyncLogCopyTest : public ImportDatabaseFixture {
protected:
    // TALVO2's log, in LOGS beside its share folder.
    void writeSyncLog(const QByteArray& content) const
    {
        // The test relies on the demo network giving TALVO2 a share folder; value() is taken
        // unchecked.
        const QString share = platform::ServerShares::shareFolder(talvo2).value();
        // dir() of the share is its parent, so LOGS sits next to the share, not inside it.
        const QString logs = QFileInfo(share).dir().filePath(QStringLiteral("LOGS"));
        // The demo network has no LOGS folder, as the second test expects, so it is made here
        // first.
        QDir().mkpath(logs);
        QFile file(logs + QStringLiteral("/SQLSYNC.TXT"));
        // Truncate matters because the case loop rewrites the same file, and a shorter content
        // must not keep the previous case's tail.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // The lines the copy logged after the log's first characters, without time and tag.
    QStringList copiedLines(qsizetype loggedBefore = 0) const
    {
        QStringList copied;
        // The fixture's log ends its lines with "\r\n"; mid(loggedBefore) drops everything logged
        // before the call under test.
        for (const QString& line : newLogText().mid(loggedBefore).split(QStringLiteral("\r\n")))
            if (line.contains(QStringLiteral("SQLSYNK.TXT) ")))
                copied.append(line.section(QStringLiteral("SQLSYNK.TXT) "), 1));
        return copied;
    }
};

TEST_F(SyncLogCopyTest, LastSectionOfTheServersLogIsCopiedLineByLine)
{
    // Two sections with "\r\r\n" endings; the first section's "old" must not be copied.
    const QByteArray twoSections = "***** KvSqlChangeWriter 2026-12-12 10:00:00 *****\r\r\nold\r\r\n"
                                   "***** KvSqlChangeWriter 2026-12-13 06:23:35 *****\r\r\nTicket = {1}\r\r\n"
                                   "Result = 3 :Access denied\r\r\n";
    // For each case: the file's content, the lines expected after the tag, and whether the copy
    // must log an ERROR.
    const struct {
        const char* name;
        QByteArray content;
        QStringList copied;
        bool errorLogged;
    } cases[] = {
        {"two sections", twoSections,
         {QStringLiteral("Ticket = {1}"), QStringLiteral("Result = 3 :Access denied"), QString()}, false},
        {"empty", {}, {}, false},
        {"marker near the start", "123456789*****\r\r\nline\r\r\n", {}, true},
        {"no marker", "line\r\r\nline\r\r\n", {}, true},
    };
    // The trailing QString() in the first case expects one copied line with nothing after the tag.
    // A marker at position 9 is expected to copy nothing and log an error, just as no marker does.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSyncLog(c.content);
        // Only what this call logs is compared, since the log keeps growing across cases.
        const qsizetype loggedBefore = newLogText().size();

        // An empty file or one without a usable marker still counts as a log that was there, so
        // the call is expected to return true in every case.
        EXPECT_TRUE(appendSqlSynkLog(talvo2));

        EXPECT_EQ(copiedLines(loggedBefore), c.copied);
        EXPECT_EQ(newLogText().mid(loggedBefore).contains(QStringLiteral("ERROR")), c.errorLogged);
    }
}

TEST_F(SyncLogCopyTest, ServerWithoutALogHereHasNoneToCopy)
{
    // Nothing was written, so the LOGS folder is still missing.
    EXPECT_FALSE(appendSqlSynkLog(talvo2)) << "no LOGS folder yet";
    EXPECT_FALSE(appendSqlSynkLog(QStringLiteral("UNKNOWN")));
    // With offset 0 this covers the whole log: neither failed call copied anything.
    EXPECT_TRUE(copiedLines().isEmpty());
}

} // namespace
} // namespace talvo::importcontrol::test
