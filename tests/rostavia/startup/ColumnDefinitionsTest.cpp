/*
 * Runs the subscriber column definitions reader over a table of file contents. It compares the
 * keys, field names, caption ids, hide flags and display criteria returned, in order, and counts
 * the error lines logged. The last test reads the file shipped in the resources and checks that
 * its columns follow the subscriber query's columns, with only the id columns hidden.
 */
#include "rostavia/startup/ColumnDefinitions.h"
#include "common/localize/Localize.h"
#include "rostavia/startup/classColumns.h"
#include "tests/rostavia/startup/StartupFixture.h"

#include <optional>

namespace talvo::rostavia::test {
namespace {

// key is the field name in lower case, as every case shows.
struct ExpectedColumn {
    QString key;
    QString field;
    qint32 stringId;
    bool hide;
    QString criterion;
};

struct ColumnFileCase {
    const char* name;
    std::optional<QByteArray> file; // no file at all when empty
    QList<ExpectedColumn> columns;
    int errorLines;                 // error lines of the reader in the log
    // Set when the reader stops at its error limit. That adds one Err.Number line and the forced
    // exit message, and drops everything already read.
    bool leftThroughBound = false;
};

// Lets googletest print each case by its name.
void PrintTo(const ColumnFileCase& c, std::ostream* os) { *os << c.name; }

const ExpectedColumn alias{QStringLiteral("alias"), QStringLiteral("Alias"), 1019, false, QString()};
const ExpectedColumn remote{QStringLiteral("remoteaddress"), QStringLiteral("RemoteAddress"), 0, false,
                            QStringLiteral("RemoteAddress <> ''")};

// One good line, then eleven bad hide flags; the error limit is passed before the end, so even
// Alias is dropped.
QByteArray manyBadHideFlags()
{
    QByteArray lines = "[Subscriber]\nAlias,1019,False,\n";
    for (int i = 0; i < 11; ++i)
        lines += "Field" + QByteArray::number(i) + ",0,maybe,\n";
    return lines;
}

// Lines before the exact [Subscriber] header are skipped, and CRLF endings are read. The list ends
// at the first comment, empty line or line with a fifth field. Caption ids are read as numbers, so
// leading space and trailing letters are ignored, halves round to even (2.5 gives 2, 3.5 gives 4)
// and text gives 0. A hide flag of true or -1 hides and 0 shows, while yes shows and logs one
// error. A second definition of a field, in any case, is rejected with one error.
const ColumnFileCase columnFileCases[] = {
    {"WellFormed", QByteArray("; grid columns, with commas\n[Other]\nx,1,2,3\n[Subscriber]\r\n"
                              "Alias,1019,False,\r\nRemoteAddress,0,0,RemoteAddress <> ''\r\n"),
     {alias, remote}, 0},
    {"CommentRightAfterHeader", QByteArray("[Subscriber]\n; comment\nAlias,1019,False,\n"), {}, 0},
    {"EmptyLineEndsTheList", QByteArray("[Subscriber]\nAlias,1019,False,\n\nRemoteAddress,0,0,RemoteAddress <> ''\n"),
     {alias}, 0},
    {"CriterionWithCommaEndsTheList",
     QByteArray("[Subscriber]\nAlias,1019,False,\nRemoteAddress,0,0,RemoteAddress <> '',x\nLastName,0,0,\n"),
     {alias}, 0},
    {"LowerCaseHeaderIsNoHeader", QByteArray("[subscriber]\nAlias,1019,False,\n"), {}, 0},
    {"CaptionIdReadLikeANumber",
     QByteArray("[Subscriber]\nA,abc,False,\nB, 1042x,False,\nC,2.5,False,\nD,3.5,False,\n"),
     {{QStringLiteral("a"), QStringLiteral("A"), 0, false, {}},
      {QStringLiteral("b"), QStringLiteral("B"), 1042, false, {}},
      {QStringLiteral("c"), QStringLiteral("C"), 2, false, {}},
      {QStringLiteral("d"), QStringLiteral("D"), 4, false, {}}},
     0},
    {"HideFlagWordsAndNumbers", QByteArray("[Subscriber]\nA,0,true,\nB,0,-1,\nC,0,0,\nD,0,yes,\n"),
     {{QStringLiteral("a"), QStringLiteral("A"), 0, true, {}},
      {QStringLiteral("b"), QStringLiteral("B"), 0, true, {}},
      {QStringLiteral("c"), QStringLiteral("C"), 0, false, {}},
      {QStringLiteral("d"), QStringLiteral("D"), 0, false, {}}},
     1},
    {"SecondDefinitionOfAFieldIsRejected", QByteArray("[Subscriber]\nAlias,1019,False,\nALIAS,7,True,\n"), {alias},
     1},
    {"MissingFile", std::nullopt, {}, 10, true},
    {"ErrorLimitDropsWhatWasRead", manyBadHideFlags(), {}, 10, true},
};

class ColumnDefinitionsFile : public StartupFixture, public ::testing::WithParamInterface<ColumnFileCase> {};

TEST_P(ColumnDefinitionsFile, YieldsTheDefinitionsBeforeTheFirstStrayLine)
{
    const ColumnFileCase& c = GetParam();
    if (c.file)
        folder.write(QStringLiteral("ColumnDefiniations.cfg"), *c.file);

    const Dictionary definitions = initializeSubscriberColumns();

    // Keys are compared by position, so the order of lines in the file is part of the result.
    ASSERT_EQ(definitions.keys().size(), c.columns.size());
    for (int i = 0; i < c.columns.size(); ++i) {
        const ExpectedColumn& expected = c.columns.at(i);
        EXPECT_EQ(definitions.keys().at(i), expected.key);
        const auto column = definitions.item(expected.key).value<classColumns>();
        EXPECT_EQ(column.sFieldValue(), expected.field);
        EXPECT_EQ(column.lStringId(), expected.stringId);
        EXPECT_EQ(column.fHide(), expected.hide);
        EXPECT_EQ(column.sDisplayCriteria(), expected.criterion);
    }
    const QString log = newLogText();
    // For a case that stops at the limit the count is one above errorLines, for example 10 + 1 =
    // 11 for MissingFile.
    EXPECT_EQ(log.count(QStringLiteral("Err.Number = ")), c.errorLines + (c.leftThroughBound ? 1 : 0));
    EXPECT_EQ(log.contains(QStringLiteral("Error count exceeded, forcing exit from [mdlInitialize]initializeSubscriberColumns")),
              c.leftThroughBound);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColumnDefinitionsFile, ::testing::ValuesIn(columnFileCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

class ShippedColumnDefinitions : public StartupFixture {};

TEST_F(ShippedColumnDefinitions, NameTheColumnsOfTheSubscriberQuery)
{
    // TALVO_SOURCE_DIR points the test at the copy in the source tree's resources.
    QFile shipped(QStringLiteral(TALVO_SOURCE_DIR "/resources/ColumnDefiniations.cfg"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    folder.write(QStringLiteral("ColumnDefiniations.cfg"), shipped.readAll());

    const Dictionary definitions = initializeSubscriberColumns();

    // Every column the administrator sees is headed in words; the ids stay hidden.
    const QList<std::pair<QString, QString>> columns = {
        {"alias", "Alias"},
        {"displayname", "Display Name"},
        {"firstname", "First Name"},
        {"lastname", "Last Name"},
        {"dtmfaccessid", "Extension"},
        {"homeserver", "Home Server"},
        {"subscribertype", "Subscriber Type"},
        {"remoteaddress", "Remote Address"},
        {"remotenodeid", "Talvo Node Serial No"},
        {"legacymailbox", "Legacy Mailbox"},
        {"dialingdomainname", "Dialing Domain"},
        {"locationobjectid", ""},
        {"directoryid", ""},
        {"subscriberobjectid", ""},
    };
    // The expected keys follow the column order of the bridge view statement in
    // SubscriberQueryTest, so every column of that query has a definition.
    QStringList keys;
    for (const auto& [key, caption] : columns) {
        keys.append(key);
        const classColumns column = definitions.item(key).value<classColumns>();
        // A column is hidden exactly when it has no caption; a shown column's caption id must load
        // the given words.
        EXPECT_EQ(column.fHide(), caption.isEmpty()) << key.toStdString();
        if (!caption.isEmpty()) {
            EXPECT_EQ(myLoadString(column.lStringId()), caption) << key.toStdString();
        }
    }
    // The file defines these keys and no others, in this order.
    EXPECT_EQ(definitions.keys(), keys);
}

} // namespace
} // namespace talvo::rostavia::test
