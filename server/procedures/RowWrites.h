#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace talvo::server {

class SqliteDatabase;

// A value for the column of that name.
struct ColumnValue {
    QString column;
    QVariant value;
};

// Inserts one row with the given values; the other columns take their defaults.
void insertRow(SqliteDatabase& database, const QString& table, const QList<ColumnValue>& values);

// Copies the rows whose column holds the selection's value, in the order they were made.
// Each copy takes the changed columns' values, a new key unless a change names the key,
// and the original's value in every other column. Answers how many rows were copied.
int copyRows(SqliteDatabase& database, const QString& table, const ColumnValue& selection,
             const QList<ColumnValue>& changes);

// An update of the rows that match every condition.
class RowUpdate {
public:
    RowUpdate(QString table, QList<ColumnValue> conditions);

    // Writes the value, Null included.
    RowUpdate& set(const QString& column, const QVariant& value);
    // Writes the value; Null leaves the column as it is.
    RowUpdate& setUnlessNull(const QString& column, const QVariant& value);

    // Answers how many rows matched.
    int run(SqliteDatabase& database) const;

private:
    QString m_table;
    QList<ColumnValue> m_conditions;
    QStringList m_assignments;
    QList<QVariant> m_values;
};

} // namespace talvo::server
