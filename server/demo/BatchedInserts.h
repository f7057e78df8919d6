#pragma once

#include "server/procedures/RowWrites.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace talvo::server {

class SqliteDatabase;

namespace demo {

// Inserts rows into a database many at a time: rows for the same table with the same
// columns are gathered and written by one statement, in the order they were given.
// Rows still gathered are written by flush(), not on destruction.
class BatchedInserts {
public:
    explicit BatchedInserts(SqliteDatabase& database) : m_database(database) {}

    void insert(const QString& table, const QList<ColumnValue>& row);
    void flush();

private:
    struct Batch {
        QString table;
        QStringList columns;
        QList<QVariant> values;
        int rows = 0;
    };

    void write(Batch& batch);

    SqliteDatabase& m_database;
    QHash<QString, Batch> m_batches; // by table and column names
};

} // namespace demo
} // namespace talvo::server
