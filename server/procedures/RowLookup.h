#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace talvo::server {

class SqliteDatabase;

// The first row the query finds; fails the call with the text when it finds none.
QList<QVariant> requireRow(SqliteDatabase& database, const QString& sql, const QList<QVariant>& values,
                           const QString& notFound);

// Whether the query finds a row.
bool rowExists(SqliteDatabase& database, const QString& sql, const QList<QVariant>& values);

} // namespace talvo::server
