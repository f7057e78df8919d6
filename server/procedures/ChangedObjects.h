#pragma once

#include "platform/database/Driver.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace talvo::server {

class SqliteDatabase;

// How a re-pointing procedure reports a row it changed: the operation, the table and
// the kind of object the row belongs to.
struct ChangedObjectKind {
    int operation;
    int tableId;
    int objectType;
};

// The first result of the procedures that re-point references: one row per changed
// row (nOperation, nTableId, nObjectType, ObjectID) in the order of the changes. It has
// its columns even when nothing changed, so that callers can open and clone it.
class ChangedObjects {
public:
    ChangedObjects();

    void add(const ChangedObjectKind& kind, const QVariantList& objectIds);
    const db::ResultSet& result() const { return m_result; }

private:
    db::ResultSet m_result;
};

// A change to the rows of one table: the rows that meet the condition get the values.
struct RowChange {
    QString table;
    QString keyColumn;
    QStringList columns;
    QVariantList values;
    QString condition; // with "?" marks for its values
    QVariantList conditionValues;
};

// Makes the change and returns the keys of the rows it changed.
QVariantList changeRows(SqliteDatabase& database, const RowChange& change);

} // namespace talvo::server
