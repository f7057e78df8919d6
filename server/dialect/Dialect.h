#pragma once

#include "server/ServerExport.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

struct sqlite3;

namespace talvo::server {

// What the translator knows of the database: the declared type of each column name.
// Column names mean the same type in every table of the server, so one map serves.
struct TALVO_SERVER_EXPORT SchemaInfo {
    enum class ColumnKind { Text, Integer, Guid, Bit, DateTime };
    // Keys are column names in lower case.
    QHash<QString, ColumnKind> columns;

    std::optional<ColumnKind> kindOf(const QString& column) const;
};

// One "@name = value" of a procedure call written as text.
struct ProcedureArgumentText {
    QString name;              // with its "@"
    QVariant value;            // as written: text, a number, or null for NULL
    std::optional<int> marker; // for a "?": its place among the statement's markers, from 0

    friend bool operator==(const ProcedureArgumentText&, const ProcedureArgumentText&) = default;
};

// "EXEC name @a = 'x', @b = 1": a procedure call written as text.
struct ProcedureCallText {
    QString procedure; // the last part of the name, without "master.dbo." or "dbo."
    QList<ProcedureArgumentText> arguments;

    friend bool operator==(const ProcedureCallText&, const ProcedureCallText&) = default;
};

// A statement as SQLite runs it, or a procedure call for the server to answer.
struct TranslatedStatement {
    QString sql;
    std::optional<ProcedureCallText> procedureCall;
};

// Turns a statement in the server's dialect into one SQLite runs with the same meaning,
// given the collations and functions of installSqlFunctions. Throws a talvo::Failure
// (ErrorsInCommand) for text it cannot read and for a quoted value that does not
// convert to its number column.
TALVO_SERVER_EXPORT TranslatedStatement translateStatement(const QString& statement, const SchemaInfo& schema);

// Installs on a connection the collations and functions translated statements use:
// TALVO_NOCASE, TALVO_GUID, like(), talvo_bigint(), talvo_is_guid() and talvo_guid().
// Throws a talvo::Failure when SQLite refuses them.
TALVO_SERVER_EXPORT void installSqlFunctions(sqlite3* database);

} // namespace talvo::server
