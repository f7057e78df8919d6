/*
 * Tests string tables and the localization layer built on them: StringTable parsing of numbered,
 * tab-separated texts; myLoadString taking a text from the language file before the module's own
 * table; discovery of language files; translation between language ids, codes and names; and
 * applying a language's fonts to open widgets. useLanguage writes a language file into the test
 * folder, sets the id and only then calls InitalizeLanguages, so the file and the id are both in
 * place when it runs. TearDown restores the folder and English. Log checks count only text
 * appended after SetUp.
 */
#include "common/localize/LanguageFonts.h"
#include "common/localize/Localize.h"
#include "common/localize/StringTable.h"
#include "common/localize/SystemLanguage.h"
#include "common/log/classLog.h"
#include "common/module/Module.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace talvo {
namespace {

// Each test gets a folder of its own beside "the deliverable", for its language files.
class LocalizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is opened in the module's folder on its first use; it must not land in
        // the test's folder, which goes with the test.
        oLog();
        m_processFolder = Module::folder();
        Module::setFolder(folder.path());
        // The log's length in characters at setup; loggedLinesWith skips this prefix, so lines
        // written by earlier tests to the same log do not count.
        m_logStart = logContent().size();
    }

    void TearDown() override
    {
        Module::setFolder(m_processFolder);
        // Resetting to English and reinitializing after restoring the folder makes later tests
        // load their language from the process folder, not from this test's removed folder.
        setLanguageId(englishLanguageId);
        InitalizeLanguages();
    }

    void useLanguage(int id, const QString& languageFile = {}, const QByteArray& content = {})
    {
        // An empty name switches the language without writing any file.
        if (!languageFile.isEmpty())
            folder.write(languageFile, content);
        setLanguageId(id);
        InitalizeLanguages();
    }

    static QString logContent()
    {
        QFile file(oLog().strLogFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The lines the test logged so far that hold the text.
    QStringList loggedLinesWith(const QString& text) const
    {
        // The log ends its lines with CR LF, so splitting on that gives one entry per logged line.
        return logContent().mid(m_logStart).split(QStringLiteral("\r\n")).filter(text);
    }

    test::TestFolder folder;

private:
    QString m_processFolder;
    qsizetype m_logStart = 0;
};

TEST(StringTableTest, ReadsNumberedTextsAndReportsLinesThatDoNotParse)
{
    // Covers a comment, blanks kept around a text, escapes, a blank line, a line with no tab, a
    // non-numeric number, an unknown escape, a duplicate number and an empty text.
    const StringTable table = StringTable::parse(QStringLiteral("# a comment\r\n"
                                                                "1000\t Leading and trailing blanks \r\n"
                                                                "1001\tTab\\there, line\\nbreak, \\\\ and \\r\n"
                                                                "\n"
                                                                "1002 no tab\n"
                                                                "abc\tnot a number\n"
                                                                "1003\tbad \\q escape\n"
                                                                "1000\tgiven again\n"
                                                                "1004\t\n"));

    // The blanks after the tab and at the end are part of the text; the later "given again" line
    // does not replace the first text.
    EXPECT_EQ(table.text(1000), QStringLiteral(" Leading and trailing blanks "));
    EXPECT_EQ(table.text(1001), QStringLiteral("Tab\there, line\nbreak, \\ and \r"));
    // A number with nothing after the tab is present with an empty text, which differs from the
    // nullopt of a number that is absent.
    EXPECT_EQ(table.text(1004), QString());
    // A line with an unknown escape is dropped whole; it does not keep a partly decoded text.
    EXPECT_EQ(table.text(1003), std::nullopt);
    EXPECT_EQ(table.text(1002), std::nullopt);
    // Line numbers count from 1 and include the comment and the blank line, neither of which is
    // reported as a problem.
    EXPECT_EQ(table.problems(), QStringList({QStringLiteral("line 5: no tab after the number"),
                                             QStringLiteral("line 6: \"abc\" is not a number"),
                                             QStringLiteral("line 7: unknown escape in text 1003"),
                                             QStringLiteral("line 8: text 1000 given twice")}));
}

// Checks each table shipped in the source tree: it must parse without problems, hold at least one
// text, and use only numbers in its own range.
TEST(StringTableTest, DeliverableTablesParseWithinTheirRanges)
{
    struct Table {
        const char* file;
        int first;
        int last;
    };
    // Rostavia's texts added after 1215 are numbered from 1300 up.
    for (const Table& expected : {Table{"Rostavia.tsv", 1000, 1399}, Table{"TalvoObjectControl.tsv", 1000, 1349},
                                  Table{"TalvoDirImport.tsv", 1000, 1199}}) {
        SCOPED_TRACE(expected.file);
        // TALVO_SOURCE_DIR is a string macro, joined to the literal at compile time.
        const QString path = QStringLiteral(TALVO_SOURCE_DIR "/resources/strings/") + QLatin1String(expected.file);
        ASSERT_TRUE(QFile::exists(path));
        const StringTable table = StringTable::readFile(path);
        EXPECT_EQ(table.problems(), QStringList());
        EXPECT_FALSE(table.isEmpty());
        for (int number : table.numbers()) {
            EXPECT_GE(number, expected.first);
            EXPECT_LE(number, expected.last);
        }
    }
}

TEST_F(LocalizeTest, LanguageFileTextWinsOverTheOwnTable)
{
    // Text 1001 is empty in the language file, so it comes from the own table instead.
    useLanguage(1031, QStringLiteral("TSTbrandingres_DEU.lang"), "1000\tErster Text\n1001\t\n");

    EXPECT_EQ(myLoadString(1000), QStringLiteral("Erster Text"));
    EXPECT_EQ(myLoadString(1001), QStringLiteral("Second test text")) << "an empty text counts as missing";
}

TEST_F(LocalizeTest, LanguageFileIsFoundWhateverTheCaseOfItsName)
{
    useLanguage(1036, QStringLiteral("tstBRANDINGRES_fra.LANG"), "1000\tPremier texte\n");

    EXPECT_EQ(myLoadString(1000), QStringLiteral("Premier texte"));
}

TEST_F(LocalizeTest, LanguageFileTextsAreCutTo1199Characters)
{
    // A 1300-character text comes back cut to its first 1199 characters.
    useLanguage(1031, QStringLiteral("TSTbrandingres_DEU.lang"), "1000\t" + QByteArray(1300, 'x') + "\n");

    EXPECT_EQ(myLoadString(1000), QString(1199, QLatin1Char('x')));
}

TEST_F(LocalizeTest, MissingLanguageFileLeavesTheOwnTableWithoutAnError)
{
    // 1028 has no code, so the file looked for is TSTbrandingres_ERROR.lang.
    useLanguage(1028, QStringLiteral("TSTbrandingres_DEU.lang"), "1000\tErster Text\n");

    // The own table's text is used, and the missing language file writes no ERROR line.
    EXPECT_EQ(myLoadString(1000), QStringLiteral("First test text"));
    EXPECT_EQ(loggedLinesWith(QStringLiteral("ERROR:")), QStringList());
}

TEST_F(LocalizeTest, NumberFoundNowhereGivesAnEmptyTextAndOneErrorLine)
{
    useLanguage(1031, QStringLiteral("TSTbrandingres_DEU.lang"), "1000\tErster Text\n");

    // A number absent from both the language file and the own table gives an empty string and
    // exactly one ERROR line, in the format checked below.
    EXPECT_EQ(myLoadString(1999), QString());

    const QStringList errors = loggedLinesWith(QStringLiteral("ERROR:"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("[modLocalize]myLoadString)")));
    EXPECT_TRUE(errors.first().endsWith(
        QStringLiteral("Err.Number = 326 Err.Description = Resource with identifier '1999' not found Line: 0")));
}

TEST_F(LocalizeTest, AvailableLanguagesListEveryFileWithTheListingPrefix)
{
    // The prefix matches in any case and with any extension or none; the code is the part after
    // the underscore. OtherRes does not match.
    folder.write(QStringLiteral("TSTBrandingRes_DEU.lang"), "");
    folder.write(QStringLiteral("tstbrandingRES_FRA.txt"), "");
    folder.write(QStringLiteral("TSTBrandingRes_JPN"), "");
    folder.write(QStringLiteral("OtherRes_ITA.lang"), "");
    useLanguage(englishLanguageId);

    QStringList codes = strAvailableLanguages();
    // Sorted first, because the order the folder lists its files in is not fixed.
    codes.sort();
    EXPECT_EQ(codes, QStringList({QStringLiteral("DEU"), QStringLiteral("FRA"), QStringLiteral("JPN")}));
}

TEST_F(LocalizeTest, NoLanguageFilesLeaveOneEmptyElement)
{
    useLanguage(englishLanguageId);

    // With no matching files, the result is a list holding one empty string, not an empty list.
    EXPECT_EQ(strAvailableLanguages(), QStringList(QString()));
}

TEST_F(LocalizeTest, UnsetLanguageBecomesTheUsersOwn)
{
    // Id 0 is replaced by the user's default language, and the chosen language is logged once by
    // its full name.
    useLanguage(0);

    EXPECT_EQ(nLanguageId(), userDefaultLanguageId());
    EXPECT_EQ(loggedLinesWith(QStringLiteral("Current Language = ") + strLanguageIDToFullName(nLanguageId())).size(), 1);
}

TEST_F(LocalizeTest, OpenWindowsTakeTheFontsOfTheLanguage)
{
    auto form = std::make_unique<QWidget>();
    auto* label = new QLabel(form.get());
    auto* edit = new QLineEdit(form.get());
    const QString familyBefore = label->font().family();
    // The face name expected for language 1041, compared as it stands.
    const QString japaneseFace = QStringLiteral("\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF");

    useLanguage(1041);
    for (QWidget* control : {static_cast<QWidget*>(label), static_cast<QWidget*>(edit)}) {
        // Every control on the open form gets the language's character set property and font
        // family, not only the form itself.
        EXPECT_EQ(control->property(fontCharSetProperty).toInt(), 128);
        EXPECT_EQ(control->font().family(), japaneseFace);
    }
    EXPECT_NE(familyBefore, japaneseFace);

    useLanguage(englishLanguageId);
    for (QWidget* control : {static_cast<QWidget*>(label), static_cast<QWidget*>(edit)}) {
        EXPECT_EQ(control->property(fontCharSetProperty).toInt(), 1);
        // English sets the character set property to 1 but has an empty face name, so the family
        // set for 1041 stays.
        EXPECT_EQ(control->font().family(), japaneseFace) << "an empty face name leaves the family as it was";
    }
}

TEST(LanguageCodesTest, IdsAndCodesTranslateByTheTable)
{
    // Ids 0 and 1033 both give ENU, -1 gives ACD, and ids with no code, such as 1028 or 9999, give
    // "ERROR". In the other direction, codes match in any case, and an unknown or empty code gives
    // 1033.
    const std::pair<int, const char*> idsToCodes[] = {
        {0, "ENU"}, {1033, "ENU"}, {1031, "DEU"}, {2055, "DES"}, {20490, "ESU"}, {-1, "ACD"}, {1028, "ERROR"}, {9999, "ERROR"},
    };
    for (const auto& [id, code] : idsToCodes)
        EXPECT_EQ(languageIdToCode(id), QLatin1String(code)) << id;

    const std::pair<const char*, int> codesToIds[] = {
        {"ENU", 1033}, {"enu", 1033}, {"ACD", -1}, {"DES", 2055}, {"ESU", 20490}, {"XYZ", 1033}, {"", 1033},
    };
    for (const auto& [code, id] : codesToIds)
        EXPECT_EQ(languageCodeToId(QLatin1String(code)), id) << code;
}

TEST(LanguageCodesTest, LocalesGiveTheirWindowsLanguage)
{
    // A country not in the table falls back to its language's main id, as de_BE gives 1031; pl_PL
    // gives 1033, the same as an unknown code.
    const std::pair<const char*, int> cases[] = {
        {"de_DE", 1031}, {"de_CH", 2055}, {"en_US", 1033}, {"en_GB", 2057}, {"es_ES", 3082}, {"fr_CA", 3084},
        {"nb_NO", 1044}, {"ja_JP", 1041}, {"zh_TW", 1028}, {"de_BE", 1031}, {"pl_PL", 1033},
    };
    for (const auto& [locale, id] : cases)
        EXPECT_EQ(windowsLanguageIdOf(QLocale(QLatin1String(locale))), id) << locale;
}

TEST_F(LocalizeTest, LanguageNamesComeFromThePlatform)
{
    EXPECT_EQ(strLanguageIDToFullName(1031), QStringLiteral("German (Germany)"));
    EXPECT_EQ(strLanguageIDToFullName(1033), QStringLiteral("English (United States)"));
    EXPECT_EQ(strLanguageIDToFullName(1034), QStringLiteral("Spanish (Spain, Traditional Sort)"));
    EXPECT_EQ(languageCodeToFullName(QStringLiteral("DES")), QStringLiteral("German (Switzerland)"));
    // Id -1 has no platform name, so it gives "(error)" and writes exactly one log line saying so.
    EXPECT_EQ(strLanguageIDToFullName(-1), QStringLiteral("(error)"));
    EXPECT_EQ(loggedLinesWith(QStringLiteral("Language = (error)")).size(), 1);
}

} // namespace
} // namespace talvo
