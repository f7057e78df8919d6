/*
 * Tests classLog, the program's text log. It covers the file name and fixed-width line layout,
 * dates and numbers by locale, level filtering, nested entry and exit tracing, escaping and
 * cutting of logged text, dumps, removal of old logs, retention by free space, a fallback folder,
 * a full disk and starting a new file. Each test builds its log from LogSettings pointing at its
 * own TestFolder, and FakeClock supplies a fixed time, so names and timestamps are predictable. A
 * new log writes a five-entry header: an empty first line, a star rule, the version line, another
 * star rule and the cleanup line. Each body line holds 65 characters of time, level and tag before
 * the text.
 */
#include "common/log/classLog.h"

#include "tests/support/FakeClock.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace talvo {
namespace {

class LogTest : public ::testing::Test {
protected:
    // The default locale is process-wide, so it is set to C before each test to keep dates and
    // numbers independent of the machine; only the locale test changes it.
    LogTest() { QLocale::setDefault(QLocale::c()); }

    LogSettings settings() const
    {
        LogSettings s;
        s.moduleFolder = folder.path();
        s.moduleName = QStringLiteral("Rostavia");
        s.versionText = QStringLiteral("1.0.1");
        // Used only when LOGS cannot be created below moduleFolder.
        s.fallbackFolder = folder.filePath(QStringLiteral("fallback"));
        return s;
    }

    static QString contents(const classLog& log)
    {
        QFile file(log.strLogFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The lines written after the header and the clean-up line.
    static QStringList bodyLines(const classLog& log)
    {
        // The file begins with CR LF and ends with one, so the split gives an empty first entry
        // and an empty last one. The last is removed here, and mid(5) drops the header entries,
        // counting the empty first one.
        QStringList lines = contents(log).split(QStringLiteral("\r\n"));
        lines.removeLast(); // after the last line end
        return lines.mid(5);
    }

    test::TestFolder folder;
    test::FakeClock clock;
};

TEST_F(LogTest, WritesHeaderAndLinesInTheFixedLayout)
{
    classLog log(settings());
    // The name is LOGS/<module>_<date>_<time>.LOG, taken from the fake clock's start time.
    EXPECT_EQ(log.strLogFile(), folder.filePath(QStringLiteral("LOGS/Rostavia_20261213_062335.LOG")));

    log.enterProc(QStringLiteral("[modMain]Main"));
    log.log(QStringLiteral("inside"), LogLevel::Warning, QStringLiteral("[modMain]Main"));
    log.log(QStringLiteral("no tag"), LogLevel::Error, QString());
    log.log(QStringLiteral("long tag"), LogLevel::VerInfo,
            QStringLiteral("[aVeryLongModuleNameIndeed]andAnEvenLongerRoutineName"));
    clock.advance(1500);
    log.exitProc(QStringLiteral("[modMain]Main"));

    // Tags are right-justified in a 45-character field, and longer tags are cut to 45. Text inside
    // an entered routine is indented by two spaces. Start and End are seconds since midnight:
    // 6*3600 + 23*60 + 35 = 23015, and 1.5 s later 23016.5.
    const QString expected = QStringLiteral(
        "\r\n"
        "%1\r\n"
        "Rostavia Version: 1.0.1   Started: %2\r\n"
        "%1\r\n"
        "CLEANUP\r\n"
        "06:23:35    Info:(                                [modMain]Main) Entering [modMain]Main_0\r\n"
        "06:23:35 Warning:(                                [modMain]Main)   inside\r\n"
        "06:23:35   ERROR:(                                             )   no tag\r\n"
        "06:23:35 VerInfo:([aVeryLongModuleNameIndeed]andAnEvenLongerRou)   long tag\r\n"
        "06:23:36    Info:(                                [modMain]Main) Exiting  [modMain]Main_0 "
        "Start: 23015 End: 23016.5 - Elapsed: 1.5\r\n")
                                 .arg(QString(120, QLatin1Char('*')), QStringLiteral("13 Dec 2026 06:23:35"));
    QString actual = contents(log);
    // The cleanup line holds sizes and free space that vary by machine, so it is replaced by the
    // word CLEANUP before comparing.
    static const QRegularExpression cleanup(QStringLiteral(
        "\\d\\d:\\d\\d:\\d\\d    Info:\\(\\s+\\[classLog\\]checkSizeOfLogs\\) Removing logs older than .+ - Log "
        "Directory Size: \\d+\\.\\d MB   [\\d,]* MB Free   [\\d,]* MB Total "));
    actual.replace(cleanup, QStringLiteral("CLEANUP"));
    EXPECT_EQ(actual.toStdString(), expected.toStdString());
}

TEST_F(LogTest, DatesAndFiguresFollowTheSystemsLocale)
{
    const struct {
        QLocale locale;
        QString started;
        QString exitTimes;
        QString noSize;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("13.12.26 06:23:35"),
         QStringLiteral("Start: 23015 End: 23016,5 - Elapsed: 1,5"), QStringLiteral("0,0 MB")},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("12/13/26 6:23:35 AM"),
         QStringLiteral("Start: 23015 End: 23016.5 - Elapsed: 1.5"), QStringLiteral("0.0 MB")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // The log formats with the default locale: the German case gives a comma decimal and a
        // day-first date, and the US case a 12-hour time.
        QLocale::setDefault(c.locale);
        test::TestFolder own;
        LogSettings s = settings();
        s.moduleFolder = own.path();
        classLog log(s);
        log.enterProc(QStringLiteral("r"));
        clock.advance(1500);
        log.exitProc(QStringLiteral("r"));
        // Moving the clock back makes each case start at the same time, so its Started line
        // matches c.started.
        clock.advance(-1500);

        const QStringList lines = contents(log).split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 7);
        EXPECT_EQ(lines.at(2).toStdString(), ("Rostavia Version: 1.0.1   Started: " + c.started).toStdString());
        // Everything from the first space on, e.g. " 06:23:35", the time of day that the cleanup
        // line also shows.
        const QString timeOfDay = c.started.mid(c.started.indexOf(QLatin1Char(' ')));
        EXPECT_TRUE(lines.at(4).contains(timeOfDay + QStringLiteral(" - Log Directory Size: ") + c.noSize))
            << lines.at(4).toStdString();
        // Entry 5 is the Entering line, so entry 6 is the Exiting line with its locale-formatted
        // figures.
        EXPECT_TRUE(lines.at(6).endsWith(c.exitTimes)) << lines.at(6).toStdString();
    }
}

TEST_F(LogTest, LevelFilterFollowsLogLevel)
{
    struct Case {
        int logLevel;
        QStringList written;
    };
    // The loop logs levels 0 to 3, which appear as Info, Warning, ERROR and VerInfo. Level 2
    // writes all four and 3 drops VerInfo; 1, 0 and negative values keep only Warning and ERROR; 4
    // behaves like 3.
    const Case cases[] = {
        {2, {"Info", "Warning", "ERROR", "VerInfo"}},
        {3, {"Info", "Warning", "ERROR"}},
        {1, {"Warning", "ERROR"}},
        {0, {"Warning", "ERROR"}},
        {-1, {"Warning", "ERROR"}},
        {4, {"Info", "Warning", "ERROR"}},
    };
    for (const Case& c : cases) {
        test::TestFolder own;
        LogSettings s = settings();
        s.moduleFolder = own.path();
        classLog log(s);
        log.nLogLevel = c.logLevel;
        for (int level = 0; level <= 3; ++level)
            log.log(QStringLiteral("x"), level, QStringLiteral("tag"));
        QStringList written;
        for (const QString& line : bodyLines(log))
            written.append(line.mid(9, 7).trimmed());
        EXPECT_EQ(written, c.written) << "nLogLevel " << c.logLevel;
    }
}

// Each entry of the same tag is numbered by the current depth, _0 and then _1, and its exit line
// is indented to match. An exit with no entry left gives _-1 with no Start or End, and later lines
// stay unindented.
TEST_F(LogTest, ReentryIsNumberedAndExitWithoutEntryKeepsIndentationAtZero)
{
    classLog log(settings());
    const QString tag = QStringLiteral("[m]r");
    log.enterProc(tag);
    log.enterProc(tag);
    log.exitProc(tag);
    log.exitProc(tag);
    log.exitProc(tag);
    log.log(QStringLiteral("after"), LogLevel::Info, tag);

    QStringList texts;
    for (const QString& line : bodyLines(log))
        texts.append(line.mid(65));
    ASSERT_EQ(texts.size(), 6);
    EXPECT_EQ(texts[0], QStringLiteral("Entering [m]r_0"));
    EXPECT_EQ(texts[1], QStringLiteral("  Entering [m]r_1"));
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("  Exiting  [m]r_1 Start: ")));
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral("Exiting  [m]r_0 Start: ")));
    EXPECT_EQ(texts[4], QStringLiteral("Exiting  [m]r_-1"));
    EXPECT_EQ(texts[5], QStringLiteral("after"));
}

// CR and LF are written as the two-character escapes \r and \n, so logged text can never start a
// line of its own. Tab, ESC, NUL and U+2028 are escaped too, while non-ASCII letters and a lone
// backslash are kept. For the long case, 5005 characters are cut to their first 2000 ("name " plus
// 1995 x's) and the full length is added.
TEST_F(LogTest, TextFromOutsideCannotForgeLinesOrFloodTheLog)
{
    const QString longName = QStringLiteral("x").repeated(5000);
    const struct {
        QString text;
        QString written;
    } cases[] = {
        {QStringLiteral("Refused: \"TALVO1\r\n06:23:35   ERROR:( forged\""),
         QStringLiteral("Refused: \"TALVO1\\r\\n06:23:35   ERROR:( forged\"")},
        {QStringLiteral("tab\there, escape \x1b[2J, nul ") + QChar(0) + QStringLiteral(", next line\u2028end"),
         QStringLiteral("tab\\there, escape \\x1B[2J, nul \\x00, next line\\u2028end")},
        {QStringLiteral("café, 日本, \\ stays"), QStringLiteral("café, 日本, \\ stays")},
        {QStringLiteral("name ") + longName,
         QStringLiteral("name ") + longName.left(1995) + QStringLiteral("... (5005 characters in all)")},
    };
    classLog log(settings());
    for (const auto& c : cases)
        log.log(c.text, LogLevel::Warning, QStringLiteral("[m]r"));

    const QStringList lines = bodyLines(log);
    // Exactly one line per case shows that no text was split over several lines.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines.at(i).mid(65).toStdString(), cases[i].written.toStdString());
}

// With debugOutput, each line goes to stderr as "<module>:(<tag>) <text>", even the Info line that
// nLogLevel 0 keeps out of the file.
TEST_F(LogTest, DebugOutputGetsEveryLineAlsoFilteredOnes)
{
    LogSettings s = settings();
    s.debugOutput = true;
    classLog log(s);
    log.nLogLevel = 0;
    ::testing::internal::CaptureStderr();
    log.log(QStringLiteral("hidden from the file"), LogLevel::Info, QStringLiteral("[m]r"));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "Rostavia:([m]r) hidden from the file\n");
    EXPECT_TRUE(bodyLines(log).isEmpty());
}

TEST_F(LogTest, DumpsDictionariesAndRecordsets)
{
    // A recordset of two rows whose second field is always null; row is public, so the test can
    // read where the dump left the cursor and place it at the end.
    class TwoRows : public DumpableRecordset {
    public:
        bool isOpen() const override { return true; }
        bool bof() const override { return false; }
        bool eof() const override { return row >= 2; }
        int fieldCount() const override { return 2; }
        QString fieldName(int i) const override { return i == 0 ? QStringLiteral("Alias") : QStringLiteral("Ext"); }
        QVariant fieldValue(int i) const override { return i == 0 ? QVariant(QStringLiteral("a%1").arg(row)) : QVariant(); }
        void moveNext() override { ++row; }
        void moveFirst() override { row = 0; }
        int row = 0;
    };

    classLog log(settings());
    Dictionary inner;
    Dictionary dict;
    dict.add(QStringLiteral("Server"), QStringLiteral("TALVO1"));
    dict.add(QStringLiteral("Nested"), QVariant::fromValue(inner));
    log.dumpDictionary(dict, QStringLiteral("t"));

    TwoRows rows;
    log.dumpRecordsets(&rows, QStringLiteral("t"));
    EXPECT_EQ(rows.row, 0) << "the dump moves back to the first row";
    rows.row = 2;
    // A recordset already at its end, and a null one, add no lines at all.
    log.dumpRecordsets(&rows, QStringLiteral("t")); // at its end: nothing
    log.dumpRecordsets(nullptr, QStringLiteral("t"));

    QStringList texts;
    for (const QString& line : bodyLines(log))
        texts.append(line.mid(65));
    // Dictionary keys are right-justified to 53 characters, followed by four spaces and the value;
    // a nested dictionary prints as "Dictionary..." and is not expanded. Each record prints each
    // field left-justified to 32, a null value prints as nothing, and a dash rule follows every
    // row.
    const QStringList expected = {
        QStringLiteral("Dumping dictionary..."),
        QStringLiteral("Server").rightJustified(53) + QStringLiteral("    TALVO1"),
        QStringLiteral("Nested").rightJustified(53) + QStringLiteral("    Dictionary..."),
        QString(80, QLatin1Char('*')),
        QStringLiteral("Object Recordset Dump"),
        QString(80, QLatin1Char('*')),
        QStringLiteral("Alias").leftJustified(32) + QStringLiteral("    a0"),
        QStringLiteral("Ext").leftJustified(32) + QStringLiteral("    "),
        QString(80, QLatin1Char('-')),
        QStringLiteral("Alias").leftJustified(32) + QStringLiteral("    a1"),
        QStringLiteral("Ext").leftJustified(32) + QStringLiteral("    "),
        QString(80, QLatin1Char('-')),
    };
    EXPECT_EQ(texts, expected);
}

TEST_F(LogTest, CleanUpRemovesOnlyOldLogsOfTheSuite)
{
    const QDateTime now = clock.now();
    struct File {
        const char* name;
        int ageDays;
        bool kept;
    };
    // 31 days is past every retention period, 9 days within every one.
    const File files[] = {
        {"TalvoObjectControl_20261101_101010.LOG", 31, false},
        {"Rostavia_20261201_101010.LOG", 9, true},
        {"Rostavia_20261101_101010.log", 31, true},
        {"notes-LOG.txt", 31, true},
        {"Other_20261101_101010.LOG", 31, true},
    };
    for (const File& f : files) {
        const QString path = folder.write(QStringLiteral("LOGS/") + QLatin1String(f.name), "x");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Cleanup judges age by modification time, so each file's time is set back by its age from
        // the fake clock's now.
        ASSERT_TRUE(file.setFileTime(now.addDays(-f.ageDays), QFileDevice::FileModificationTime));
    }
    // Constructing the log runs the cleanup.
    classLog log(settings());
    for (const File& f : files)
        EXPECT_EQ(QFile::exists(folder.filePath(QStringLiteral("LOGS/") + QLatin1String(f.name))), f.kept) << f.name;
}

TEST_F(LogTest, RetentionDependsOnFreeSpace)
{
    // Below 100,000,000 bytes free, logs are kept 10 days; up to and including 500,000,000, 14
    // days; above that, 30. The cases sit on both sides of each bound.
    const std::pair<qint64, int> cases[] = {
        {0, 10}, {99'999'999, 10}, {100'000'000, 14}, {500'000'000, 14}, {500'000'001, 30},
    };
    for (const auto& [freeBytes, days] : cases)
        EXPECT_EQ(classLog::daysToKeepLogs(freeBytes), days) << freeBytes;
}

TEST_F(LogTest, FallsBackToAUserFolderWhenLogsCannotBeWritten)
{
    LogSettings s = settings();
    // moduleFolder is a file here, so the log goes to fallback/LOGS and states in its text why.
    s.moduleFolder = folder.write(QStringLiteral("not-a-folder"), "x"); // LOGS cannot be made below a file
    classLog log(s);
    log.log(QStringLiteral("still logged"), LogLevel::Error, QStringLiteral("t"));

    EXPECT_TRUE(log.strLogFile().startsWith(folder.filePath(QStringLiteral("fallback/LOGS/"))));
    const QString text = contents(log);
    EXPECT_TRUE(text.contains(QStringLiteral("Cannot write LOGS beside"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("still logged")));
}

TEST_F(LogTest, ALogThatCannotBeWrittenSaysSoOnceAndKeepsWholeLines)
{
    classLog log(settings());
    log.log(QStringLiteral("before the disk filled"), LogLevel::Error, QStringLiteral("t"));
    const qint64 size = QFileInfo(log.strLogFile()).size();
    ::testing::internal::CaptureStderr();
    {
        // Room for one more line and part of the next.
        const test::FileSizeLimit full(size + 100);
        for (int i = 0; i < 10; ++i)
            log.log(QStringLiteral("line %1").arg(i), LogLevel::Error, QStringLiteral("t"));
    }
    const QString told = QString::fromStdString(::testing::internal::GetCapturedStderr());
    log.log(QStringLiteral("after"), LogLevel::Error, QStringLiteral("t"));

    // The failure is reported to stderr only once for all ten lines; the partly fitting line does
    // not appear in the file, and logging resumes once the limit is gone.
    EXPECT_EQ(told.count(QStringLiteral("cannot be written")), 1) << told.toStdString();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Rostavia: the log file ") + log.strLogFile())) << told.toStdString();
    QStringList texts;
    for (const QString& line : bodyLines(log))
        texts.append(line.mid(65));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("before the disk filled"), QStringLiteral("line 0"),
                                  QStringLiteral("after")}));
}

TEST_F(LogTest, CloseLogStartsANewFileWithItsOwnHeader)
{
    classLog log(settings());
    log.log(QStringLiteral("first"), LogLevel::Error, QStringLiteral("t"));
    const QString firstFile = log.strLogFile();
    // The file name carries the time to the second, so two seconds on the new file gets a
    // different name.
    clock.advance(2000);
    log.closeLog();
    log.log(QStringLiteral("second"), LogLevel::Error, QStringLiteral("t"));

    EXPECT_NE(log.strLogFile(), firstFile);
    EXPECT_TRUE(contents(log).contains(QStringLiteral("Rostavia Version: 1.0.1")));
    EXPECT_TRUE(contents(log).contains(QStringLiteral("second")));
    EXPECT_FALSE(contents(log).contains(QStringLiteral("first")));
}

} // namespace
} // namespace talvo
