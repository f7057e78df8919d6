/*
 * Checks TidemarkLog, which writes each run to LOGS/<name>_<start stamp>.LOG under its folder with
 * a four-line header, and sends every line to a debug-output callback. The fake clock starts at
 * 06:23:35 on the day the default stamp names, so file names and time columns are predictable. The
 * C locale is made the default so that dates and figures are fixed unless a test sets another. The
 * tests cover level tags, tag width, indentation, elapsed times, level filtering, appending,
 * unknown levels, and folders or disks that cannot be written.
 */
#include "tests/support/QtPrinters.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFolder.h"
#include "tools/tidemark/TidemarkLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

using tidemark::TidemarkLog;

class TidemarkLogTest : public ::testing::Test {
protected:
    // Pins number and date formatting for every test.
    TidemarkLogTest() { QLocale::setDefault(QLocale::c()); }

    TidemarkLog::Settings settings()
    {
        // Folder, program name, version, and a sink that collects each debug-output line.
        return {folder.path(), QStringLiteral("Tidemark"), QStringLiteral("1.0.1"),
                [this](const QString& line) { debugOutput.append(line); }};
    }

    // The lines of the log file named after the clock's time, header included.
    QStringList fileLines(const QString& stamp = QStringLiteral("20261213_062335"))
    {
        QFile file(folder.filePath(QStringLiteral("LOGS/Tidemark_%1.LOG").arg(stamp)));
        // A missing file gives one marker line, so a comparison fails with a visible reason.
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("(no file)")};
        QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QStringLiteral("\r\n"));
        // The file ends with CRLF, which leaves an empty last piece; bodyLines drops the four
        // header lines (empty, stars, version and start, stars).
        lines.removeLast();
        return lines;
    }

    // The lines after the header of one run.
    QStringList bodyLines(const QString& stamp = QStringLiteral("20261213_062335")) { return fileLines(stamp).mid(4); }

    TestFolder folder;
    FakeClock clock;
    QStringList debugOutput;
};

TEST_F(TidemarkLogTest, WritesItsHeaderAndLinesWithTheirLevelTagAndIndentation)
{
    // The start in the locale's short date and long time, figures with its separator.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // In the German locale the start shows as 13.12.26 and Elapsed as "0,0". The tag is
    // right-aligned in 25 columns and cut to its first 25 characters, and an empty tag shows as
    // blanks. Levels 1, 2 and 3 read Warning, ERROR and VerInfo. Lines logged between enterProc
    // and exitProc are indented two more spaces. Start and End are seconds of the day: 6·3600 +
    // 23·60 + 35 = 23015.
    TidemarkLog log(settings());
    log.enterProc(QStringLiteral("main"));
    log.log(QStringLiteral("careful"), 1, QStringLiteral("A tag longer than twenty-five characters"));
    log.log(QStringLiteral("failed"), 2, QString());
    log.log(QStringLiteral("detail"), 3, QStringLiteral("main"));
    log.exitProc(QStringLiteral("main"));

    const QString stars(120, QLatin1Char('*'));
    EXPECT_EQ(fileLines(),
              (QStringList{
                  QString(), stars,
                  QStringLiteral("Tidemark Version: 1.0.1   Started: 13.12.26 06:23:35"),
                  stars, QStringLiteral("06:23:35    Info:(                     main) Entering main"),
                  QStringLiteral("06:23:35 Warning:(A tag longer than twenty-)   careful"),
                  QStringLiteral("06:23:35   ERROR:(                         )   failed"),
                  QStringLiteral("06:23:35 VerInfo:(                     main)   detail"),
                  QStringLiteral("06:23:35    Info:(                     main) Exiting main Start: 23015 End: 23015 - "
                                 "Elapsed: 0,0")}));
    // One debug line for each call, with the whole tag behind the program name.
    EXPECT_EQ(debugOutput.size(), 5);
    EXPECT_EQ(debugOutput.at(1), QStringLiteral("Tidemark:(A tag longer than twenty-five characters) careful"));
}

TEST_F(TidemarkLogTest, KeepsEntryTimesByTheTagAlone)
{
    // Each entry time is stored per tag. The second "Commit" entry at 23016 replaces the first,
    // and the first exit uses it: End 23018.5, Elapsed 2.5. That exit removes the time, so the
    // second exit, like exiting "main", which was never entered, writes no figures. Each enter
    // indents one step and each exit goes back one step.
    TidemarkLog log(settings());
    log.enterProc(QStringLiteral("Commit"));
    clock.advance(1000);
    log.enterProc(QStringLiteral("Commit"));
    clock.advance(2500);
    log.exitProc(QStringLiteral("Commit"));
    log.exitProc(QStringLiteral("Commit"));
    log.exitProc(QStringLiteral("main"));
    // Across midnight the seconds of the day wrap, so the exit reads End 1 against Start 86399,
    // and Elapsed comes out as -86398.0.
    clock.set(QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59)));
    log.enterProc(QStringLiteral("late"));
    clock.advance(2000);
    log.exitProc(QStringLiteral("late"));

    EXPECT_EQ(bodyLines(),
              (QStringList{
                  QStringLiteral("06:23:35    Info:(                   Commit) Entering Commit"),
                  QStringLiteral("06:23:36    Info:(                   Commit)   Entering Commit"),
                  QStringLiteral("06:23:38    Info:(                   Commit)   Exiting Commit Start: 23016 End: "
                                 "23018.5 - Elapsed: 2.5"),
                  QStringLiteral("06:23:38    Info:(                   Commit) Exiting Commit"),
                  QStringLiteral("06:23:38    Info:(                     main) Exiting main"),
                  QStringLiteral("23:59:59    Info:(                     late) Entering late"),
                  QStringLiteral("00:00:01    Info:(                     late) Exiting late Start: 86399 End: 1 - "
                                 "Elapsed: -86398.0")}));
}

TEST_F(TidemarkLogTest, FiltersLevelsByItsLogLevel)
{
    const struct {
        int logLevel;
        QString written;
    } cases[] = {{2, QStringLiteral("0123")}, {3, QStringLiteral("012")}, {1, QStringLiteral("12")}};
    for (const auto& c : cases) {
        // Each case gets its own folder; a shared one would append every case to the same file.
        TestFolder own;
        TidemarkLog log({own.path(), QStringLiteral("Tidemark"), QStringLiteral("1.0.1"), {}});
        log.nLogLevel = c.logLevel;
        for (int level = 0; level <= 3; ++level)
            log.log(QString::number(level), level, QStringLiteral("t"));
        QFile file(log.strLogFile());
        QString written;
        if (file.open(QIODevice::ReadOnly))
            for (const QString& line : QString::fromLocal8Bit(file.readAll()).split(QStringLiteral("\r\n")).mid(4))
                written += line.right(1);
        EXPECT_EQ(written, c.written) << c.logLevel;
    }
}

TEST_F(TidemarkLogTest, ASecondRunInTheSameSecondAppendsToTheFirstRunsFile)
{
    // Both logs start in the same clock second, so they get the same file name and the second
    // appends to the first.
    TidemarkLog(settings()).log(QStringLiteral("first"), 0, QStringLiteral("main"));
    TidemarkLog(settings()).log(QStringLiteral("second"), 0, QStringLiteral("main"));
    const QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines.at(4).endsWith(QLatin1String(" first")));
    EXPECT_TRUE(lines.at(7).startsWith(QLatin1String("Tidemark Version: ")));
    EXPECT_TRUE(lines.at(9).endsWith(QLatin1String(" second")));
}

TEST_F(TidemarkLogTest, ReportsALevelItDoesNotKnowOnceAndDropsTheLine)
{
    TidemarkLog log(settings());
    // Level 7 writes a logToFile error (Err.Number 9) in place of the message and nothing else.
    log.log(QStringLiteral("lost"), 7, QStringLiteral("main"));
    EXPECT_EQ(bodyLines(), QStringList{QStringLiteral(
                               "06:23:35   ERROR:(                logToFile) Err.Number = 9 Err.Description = "
                               "Subscript out of range")});
}

TEST_F(TidemarkLogTest, GoesOnWithoutAFileItCannotOpen)
{
    // A file named LOGS keeps the folder from being created.
    folder.write(QStringLiteral("LOGS"), "a file where the folder should be");
    TidemarkLog log(settings());
    log.enterProc(QStringLiteral("main"));
    log.exitProc(QStringLiteral("main"));
    // Both lines still reach the debug output although no file exists.
    EXPECT_EQ(debugOutput.size(), 2);
    EXPECT_FALSE(QFile::exists(log.strLogFile()));
}

TEST_F(TidemarkLogTest, ALogThatCannotBeWrittenSaysSoOnceOnStandardError)
{
    TidemarkLog log(settings());
    log.log(QStringLiteral("before the disk filled"), 0, QStringLiteral("main"));
    ::testing::internal::CaptureStderr();
    {
        // Limits file size to what is already written, so further writes fail; the block ends the
        // limit before anything is read back.
        const FileSizeLimit full(QFileInfo(log.strLogFile()).size());
        for (int i = 0; i < 5; ++i)
            log.log(QStringLiteral("lost from the file"), 0, QStringLiteral("main"));
    }
    const QString told = QString::fromStdString(::testing::internal::GetCapturedStderr());

    // The failure is reported once for five lost lines, starting with the log file's path.
    EXPECT_EQ(told.count(QStringLiteral("cannot be written")), 1) << told.toStdString();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Tidemark: the log file ") + log.strLogFile())) << told.toStdString();
    // Only the line written before the limit is in the file.
    EXPECT_EQ(bodyLines().size(), 1);
    EXPECT_EQ(debugOutput.count(QStringLiteral("Tidemark:(main) lost from the file")), 5)
        << "the debugger output keeps every line";
}

} // namespace
} // namespace talvo::test
