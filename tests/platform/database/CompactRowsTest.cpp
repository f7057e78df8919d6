/*
 * Checks that CompactRows returns each cell as it was appended. A store is built with a fixed
 * column count, filled one cell at a time row by row, and read back with value(row, column). The
 * tests cover each value kind, the UTF-8 text and byte appenders, and a store large enough that
 * later setValue and appendRow calls must leave earlier cells intact.
 */
#include "platform/database/CompactRows.h"

#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

namespace talvo::db {
namespace {

// The value read back is the one appended: same type, same contents, and a string or
// byte array null only where it was.
void expectSameValue(const QVariant& read, const QVariant& appended)
{
    EXPECT_EQ(read.isValid(), appended.isValid());
    EXPECT_EQ(read.isNull(), appended.isNull());
    // QVariant equality treats an int and an equal long long as the same, so the type is compared
    // on its own; this catches the long long 7 coming back as an int.
    EXPECT_EQ(read.typeId(), appended.typeId());
    EXPECT_EQ(read, appended);
    // A null QString equals an empty one, so nullness is checked separately.
    if (appended.typeId() == QMetaType::QString) {
        EXPECT_EQ(read.toString().isNull(), appended.toString().isNull());
    }
    if (appended.typeId() == QMetaType::QByteArray) {
        EXPECT_EQ(read.toByteArray().isNull(), appended.toByteArray().isNull());
    }
}

TEST(CompactRowsTest, ValuesReadBackAsTheyWereAppended)
{
    struct Case {
        const char* name;
        QVariant value;
    };
    const QList<Case> cases{
        {"Null", QVariant()},
        {"a null of a type", QVariant(QMetaType::fromType<QString>())},
        {"true", true},
        {"false", false},
        {"an int", -42},
        {"a long long", qlonglong(5000000000)},
        {"a long long that would fit an int", qlonglong(7)},
        {"a double", 2.5},
        {"a negative zero", -0.0},
        {"a text", QStringLiteral("Écrivain")},
        {"an empty text", QString(QLatin1String(""))},
        {"a null text", QString()},
        {"a time", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 120))},
        {"bytes", QByteArray("\0\xff", 2)},
        {"no bytes", QByteArray()},
        {"a list", QVariantList{1, QStringLiteral("a")}},
    };
    // One column, so each appended value is a row of its own and row i holds case i.
    CompactRows rows(1);
    for (const Case& c : cases)
        rows.appendValue(c.value);
    ASSERT_EQ(rows.rowCount(), cases.size());
    for (int row = 0; row < rows.rowCount(); ++row) {
        SCOPED_TRACE(cases.at(row).name);
        expectSameValue(rows.value(row, 0), cases.at(row).value);
    }
}

TEST(CompactRowsTest, TextsAndBytesReadAsADriverGivesThem)
{
    CompactRows rows(4);
    // The empty UTF-8 text must read back as an empty text that is not null, while the default
    // byte view reads back as a null byte array.
    rows.appendUtf8Text(QByteArrayView(""));
    rows.appendUtf8Text(QByteArrayView("\xc3\x89mile"));
    rows.appendBytes(QByteArrayView("\0\xff", 2));
    rows.appendBytes(QByteArrayView());

    expectSameValue(rows.value(0, 0), QString(QLatin1String("")));
    expectSameValue(rows.value(0, 1), QStringLiteral("Émile"));
    expectSameValue(rows.value(0, 2), QByteArray("\0\xff", 2));
    expectSameValue(rows.value(0, 3), QByteArray());

    // The same empty text again, in a store that holds no other cell.
    CompactRows emptyTextOnly(1);
    emptyTextOnly.appendUtf8Text(QByteArrayView(""));
    expectSameValue(emptyTextOnly.value(0, 0), QString(QLatin1String("")));
}

// Enough rows for many blocks of cells, each row with texts of its own.
TEST(CompactRowsTest, ManyRowsKeepTheirValuesThroughChanges)
{
    constexpr int rowCount = 5000;
    const auto text = [](int row) { return QStringLiteral("row %1 of many").arg(row); };
    CompactRows rows(3);
    for (int row = 0; row < rowCount; ++row) {
        rows.appendInt(row);
        rows.appendUtf8Text(text(row).toUtf8());
        // Column 2 alternates: even rows hold null and odd rows the negative row number, so row 0
        // is null.
        if (row % 2 == 0)
            rows.appendNull();
        else
            rows.appendLongLong(-row);
    }
    // A text becomes a number and a number a text, around the end of the first block.
    rows.setValue(1365, 1, 1365);
    rows.setValue(1366, 0, QStringLiteral("changed once"));
    // appendRow adds all three cells at once; row 5000 is even, so its null in column 2 fits the
    // check below.
    rows.appendRow({rowCount, text(rowCount), QVariant()});
    // Row 1366 is changed again after the store has grown, and only this last text may remain.
    rows.setValue(1366, 0, QStringLiteral("changed"));

    ASSERT_EQ(rows.rowCount(), rowCount + 1);
    for (int row = 0; row <= rowCount; ++row) {
        SCOPED_TRACE(row);
        expectSameValue(rows.value(row, 0), row == 1366 ? QVariant(QStringLiteral("changed")) : QVariant(row));
        expectSameValue(rows.value(row, 1), row == 1365 ? QVariant(1365) : QVariant(text(row)));
        expectSameValue(rows.value(row, 2), row % 2 == 0 ? QVariant() : QVariant(qlonglong(-row)));
    }
}

} // namespace
} // namespace talvo::db
