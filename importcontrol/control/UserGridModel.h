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

// The users of the container listed last, one row each, the first row of the model
// being the grid's first data row. Besides its cells each row carries a data value
// ("Imported" once its user has been imported). A row is greyed once its user has been
// imported, and while its user carries the product's object type: a subscriber. The
// object-type column shows its values as pictures, by their number.
class UserGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Cells = std::array<QString, GridColumn::Count>;

    static inline const QString importedMark = QStringLiteral("Imported");

    explicit UserGridModel(QObject* parent = nullptr);

    // Keys, header texts in the current language and hidden columns; rows stay.
    void setupGrid();
    // The column of the key, compared without regard to case; -1 when there is none.
    int columnIndex(const QString& key) const;
    const QStringList& columnKeys() const { return m_keys; }
    bool isColumnHidden(int column) const;

    void clearRows();
    void appendRows(const QList<Cells>& rows);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // The row whose AdsPath cell is the path; -1 when none is.
    int rowOfPath(const QString& path) const;

    QString rowData(int row) const;
    // Marks the row as imported, which greys it.
    void markImported(int row);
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
        Cells cells;
        QString data;
    };
    static bool isGreyed(const Row& row);
    bool hasRow(int row) const { return row >= 0 && row < m_rows.size(); }

    QList<Row> m_rows;
    QStringList m_keys;
    QStringList m_headers;
};

} // namespace talvo::importcontrol
