#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace talvo::importcontrol {

// The user grid's columns, keyed by the attribute each is filled from (looked up without
// regard to case): the product's object type (hidden), display name, alias, first and
// last name, telephone number, the product's extension, and the user's path (hidden).
namespace GridColumn {
inline constexpr int ObjectType = 0;
inline constexpr int AdsPath = 7;
inline constexpr int Count = 8;
} // namespace GridColumn

// What the grid's popup menu offers for a listed user: nothing once the user was imported
// from the grid (its data value is "Imported"), the removal of its subscriber properties
// for a subscriber, the import for any other user.
enum class RowOffer { Nothing, RemoveSubscriberProperties, ImportUser };
RowOffer rowOffer(const QString& rowData, bool isSubscriber);

// The users of the container listed last, one row each, the first row of the model
// being the grid's first data row. Besides its cells each row carries a data value
// ("Imported" once its user has been imported) and whether its user is a subscriber, as
// the directory said when the user was listed or read last. A row that its popup menu
// offers no import for is greyed, so that the row looks as its menu acts. The
// object-type column shows its values as pictures, by their number.
class UserGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Cells = std::array<QString, GridColumn::Count>;
    struct ListedUser {
        Cells cells;
        bool isSubscriber = false;
    };

    static inline const QString importedMark = QStringLiteral("Imported");

    explicit UserGridModel(QObject* parent = nullptr);

    // Keys, header texts in the current language and hidden columns; rows stay.
    void setupGrid();
    // The column of the key, compared without regard to case; -1 when there is none.
    int columnIndex(const QString& key) const;
    const QStringList& columnKeys() const { return m_keys; }
    bool isColumnHidden(int column) const;

    void clearRows();
    void appendRows(const QList<ListedUser>& users);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // The row whose AdsPath cell is the path; -1 when none is.
    int rowOfPath(const QString& path) const;

    QString rowData(int row) const;
    // Marks the row as imported, which greys it.
    void markImported(int row);
    // The user was read afresh, or lost its subscriber properties.
    void setSubscriber(int row, bool isSubscriber);
    // Every row of a listing is in: the view sizes the columns to their contents.
    void listingComplete() { emit contentsComplete(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The keys, headers or hidden columns were set: the view lays its columns out again.
    void columnsConfigured();
    void contentsComplete();

private:
    struct Row {
        ListedUser user;
        QString data;
    };
    static bool isGreyed(const Row& row);
    void rowChanged(int row);
    bool hasRow(int row) const { return row >= 0 && row < m_rows.size(); }

    QList<Row> m_rows;
    QStringList m_keys;
    QStringList m_headers;
};

} // namespace talvo::importcontrol
