/*
 * Feeds the user grid view. A fixed table of column definitions gives each column its attribute
 * key and header. Rows hold the listed users' cells. data() turns the object-type cell into a
 * picture and greys the rows that rowOffer offers no import for. setupGrid must run before
 * columnIndex can find a key, because the keys are filled there. Callers clear and append rows,
 * then call listingComplete so the view sizes its columns.
 */
#include "importcontrol/control/UserGridModel.h"

#include "common/localize/Localize.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace talvo::importcontrol {
namespace {

struct ColumnDefinition {
    const char* key;
    int headerText; // 0: a header of its own
};

// The entries are in column order, so GridColumn's ObjectType 0 and AdsPath 7 must match their
// places here.
constexpr std::array<ColumnDefinition, GridColumn::Count> columns{{
    {"marroovluobjecttype", 0},
    {"displayname", 1015},
    {"mailnickname", 1007},
    {"givenname", 1021},
    {"sn", 1027},
    {"telephonenumber", 1030},
    {"marroovludtmfid", 1018},
    {"AdsPath", 0},
}};

// A person, head and shoulders, in the colour given.
QIcon personPicture(const QColor& colour)
{
    // The picture is 16 by 16 pixels: a 6-pixel circle for the head and a rounded 12 by 8 body
    // below it, on a transparent ground.
    constexpr int size = 16;
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(5, 1, 6, 6));
    painter.drawRoundedRect(QRectF(2, 8, 12, 8), 4, 4);
    return QIcon(picture);
}

// The picture source of the object-type column (imagelistGrid): three pictures, which a
// cell's value names by their number from 1.
QIcon gridPicture(const QString& value)
{
    // The three pictures are built on the first call and reused afterwards.
    static const std::array<QIcon, 3> pictures{personPicture(QColor(0x1f, 0x5f, 0x9f)),
                                               personPicture(QColor(0x2f, 0x8f, 0x4f)),
                                               personPicture(QColor(0x9f, 0x5f, 0x1f))};
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    // The value "2" gives the second picture. "0", "4" or text that is not a number gives a null
    // icon, which data() turns into no decoration.
    return isNumber && number >= 1 && number <= int(pictures.size()) ? pictures.at(size_t(number - 1)) : QIcon();
}

} // namespace

RowOffer rowOffer(const QString& rowData, bool isSubscriber)
{
    // The imported mark wins over subscriber status.
    if (rowData == UserGridModel::importedMark)
        return RowOffer::Nothing;
    return isSubscriber ? RowOffer::RemoveSubscriberProperties : RowOffer::ImportUser;
}

UserGridModel::UserGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void UserGridModel::setupGrid()
{
    m_keys.clear();
    m_headers.clear();
    for (const ColumnDefinition& column : columns) {
        m_keys.append(QLatin1String(column.key));
        m_headers.append(column.headerText != 0 ? myLoadString(column.headerText) : QString());
    }
    // The AdsPath column takes its key as its header, replacing the empty text the table gave it.
    m_headers[GridColumn::AdsPath] = QStringLiteral("AdsPath");
    emit headerDataChanged(Qt::Horizontal, 0, GridColumn::Count - 1);
    emit columnsConfigured();
}

int UserGridModel::columnIndex(const QString& key) const
{
    for (int column = 0; column < m_keys.size(); ++column)
        if (m_keys.at(column).compare(key, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

bool UserGridModel::isColumnHidden(int column) const
{
    return column == GridColumn::ObjectType || column == GridColumn::AdsPath;
}

void UserGridModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void UserGridModel::appendRows(const QList<ListedUser>& users)
{
    // An empty list returns early, because the range announced below would otherwise end before it
    // starts.
    if (users.isEmpty())
        return;
    // New rows go after the existing ones. For example, with 10 rows and 3 users, rows 10 to 12
    // are announced.
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(users.size()) - 1);
    for (const ListedUser& user : users)
        m_rows.append(Row{user, {}});
    endInsertRows();
}

QString UserGridModel::cell(int row, int column) const
{
    return hasRow(row) && column >= 0 && column < GridColumn::Count ? m_rows.at(row).user.cells.at(size_t(column))
                                                                     : QString();
}

void UserGridModel::setCell(int row, int column, const QString& text)
{
    if (!hasRow(row) || column < 0 || column >= GridColumn::Count)
        return;
    m_rows[row].user.cells.at(size_t(column)) = text;
    emit dataChanged(index(row, column), index(row, column));
}

int UserGridModel::rowOfPath(const QString& path) const
{
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row).user.cells.at(GridColumn::AdsPath) == path)
            return row;
    return -1;
}

QString UserGridModel::rowData(int row) const
{
    return hasRow(row) ? m_rows.at(row).data : QString();
}

void UserGridModel::markImported(int row)
{
    if (!hasRow(row))
        return;
    // The whole row is repainted, because greying affects every column.
    m_rows[row].data = importedMark;
    rowChanged(row);
}

void UserGridModel::setSubscriber(int row, bool isSubscriber)
{
    // An unchanged value emits nothing.
    if (!hasRow(row) || m_rows.at(row).user.isSubscriber == isSubscriber)
        return;
    m_rows[row].user.isSubscriber = isSubscriber;
    rowChanged(row);
}

bool UserGridModel::isGreyed(const Row& row)
{
    return rowOffer(row.data, row.user.isSubscriber) != RowOffer::ImportUser;
}

void UserGridModel::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, GridColumn::Count - 1));
}

int UserGridModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table: an index with a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int UserGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : GridColumn::Count;
}

QVariant UserGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !hasRow(index.row()))
        return {};
    const Row& row = m_rows.at(index.row());
    const QString& value = row.user.cells.at(size_t(index.column()));
    const bool drawnAsPicture = index.column() == GridColumn::ObjectType;
    switch (role) {
    case Qt::DisplayRole:
        // The object-type column shows no text, only its picture.
        return drawnAsPicture ? QString() : value;
    case Qt::DecorationRole: {
        const QIcon picture = drawnAsPicture ? gridPicture(value) : QIcon();
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    case Qt::ForegroundRole:
        if (isGreyed(row))
            return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

QVariant UserGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers are given; rows have no header text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
        return {};
    return m_headers.at(section);
}

} // namespace talvo::importcontrol
