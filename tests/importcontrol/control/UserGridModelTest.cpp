/*
 * Checks how UserGridModel presents its rows. The object type column shows a picture rather than
 * text, and a row's text is greyed when its user is a subscriber or was marked imported. Rows are
 * built as ListedUser values and appended after setupGrid. They are read back through data() with
 * the display, decoration and foreground roles, and through cell() for the stored value.
 */
#include "importcontrol/control/UserGridModel.h"

#include <QIcon>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iterator>

namespace talvo::importcontrol::test {
namespace {

TEST(UserGridModelTest, TheObjectTypeColumnShowsItsValuesAsPicturesByTheirNumber)
{
    UserGridModel grid;
    grid.setupGrid();
    // Only "1" and "3" are expected to get pictures. The empty value, "7" and "x" get none.
    const QStringList objectTypes{"1", "3", "", "7", "x"};
    QList<UserGridModel::ListedUser> rows;
    for (const QString& objectType : objectTypes) {
        UserGridModel::ListedUser user;
        user.cells.at(GridColumn::ObjectType) = objectType;
        user.cells.at(1) = QStringLiteral("User ") + objectType;
        rows.append(user);
    }
    grid.appendRows(rows);

    const auto picture = [&](int row) { return grid.data(grid.index(row, GridColumn::ObjectType), Qt::DecorationRole); };
    for (int row = 0; row < objectTypes.size(); ++row) {
        SCOPED_TRACE(objectTypes.at(row).toStdString());
        // The object type column shows no text, while cell() still returns the stored value.
        EXPECT_EQ(grid.data(grid.index(row, GridColumn::ObjectType)).toString(), QString());
        EXPECT_EQ(grid.cell(row, GridColumn::ObjectType), objectTypes.at(row));
        EXPECT_EQ(picture(row).isValid(), row < 2);
        EXPECT_FALSE(grid.data(grid.index(row, 1), Qt::DecorationRole).isValid());
    }
    const auto imageOf = [&](int row) { return picture(row).value<QIcon>().pixmap(16).toImage(); };
    // The two pictures must differ, so each of the two numbers has its own image.
    EXPECT_NE(imageOf(0), imageOf(1));
}

// The look follows the subscriber attribute and the import, never the object type.
TEST(UserGridModelTest, ARowIsGreyedWhenItsUserIsASubscriberOrWasImported)
{
    struct Case {
        const char* what;
        QString objectType;
        bool isSubscriber;
        bool imported;
        bool greyed;
    };
    const Case cases[] = {
        {"a user", {}, false, false, false},
        {"an object type without the subscriber attribute", QStringLiteral("1"), false, false, false},
        {"a subscriber", QStringLiteral("1"), true, false, true},
        {"a subscriber without an object type", {}, true, false, true},
        {"an imported user", {}, false, true, true},
    };
    UserGridModel grid;
    grid.setupGrid();
    QList<UserGridModel::ListedUser> rows;
    for (const Case& c : cases) {
        UserGridModel::ListedUser user;
        user.cells.at(GridColumn::ObjectType) = c.objectType;
        user.isSubscriber = c.isSubscriber;
        rows.append(user);
    }
    grid.appendRows(rows);
    // A row counts as greyed when column 1 has a foreground colour set.
    const auto greyed = [&](int row) { return grid.data(grid.index(row, 1), Qt::ForegroundRole).isValid(); };
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].what);
        // markImported runs after the rows are added, so it must grey a row that already exists.
        if (cases[row].imported)
            grid.markImported(row);
        EXPECT_EQ(greyed(row), cases[row].greyed);
    }

    // A subscriber that loses its properties looks like any other user at once.
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    grid.setSubscriber(2, false);
    EXPECT_FALSE(greyed(2));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), grid.index(2, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), grid.index(2, GridColumn::Count - 1));
}

} // namespace
} // namespace talvo::importcontrol::test
