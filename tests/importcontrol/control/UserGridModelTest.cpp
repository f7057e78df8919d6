#include "importcontrol/control/UserGridModel.h"

#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

namespace talvo::importcontrol::test {
namespace {

TEST(UserGridModelTest, TheObjectTypeColumnShowsItsValuesAsPicturesByTheirNumber)
{
    UserGridModel grid;
    grid.setupGrid();
    const QStringList objectTypes{"1", "3", "", "7", "x"};
    QList<UserGridModel::Cells> rows;
    for (const QString& objectType : objectTypes) {
        UserGridModel::Cells cells;
        cells.at(GridColumn::ObjectType) = objectType;
        cells.at(1) = QStringLiteral("User ") + objectType;
        rows.append(cells);
    }
    grid.appendRows(rows);

    const auto picture = [&](int row) { return grid.data(grid.index(row, GridColumn::ObjectType), Qt::DecorationRole); };
    for (int row = 0; row < objectTypes.size(); ++row) {
        SCOPED_TRACE(objectTypes.at(row).toStdString());
        EXPECT_EQ(grid.data(grid.index(row, GridColumn::ObjectType)).toString(), QString());
        EXPECT_EQ(grid.cell(row, GridColumn::ObjectType), objectTypes.at(row));
        EXPECT_EQ(picture(row).isValid(), row < 2);
        EXPECT_FALSE(grid.data(grid.index(row, 1), Qt::DecorationRole).isValid());
    }
    const auto imageOf = [&](int row) { return picture(row).value<QIcon>().pixmap(16).toImage(); };
    EXPECT_NE(imageOf(0), imageOf(1));
}

} // namespace
} // namespace talvo::importcontrol::test
