#pragma once

#include "platform/database/DataTypes.h"
#include "server/dialect/Dialect.h"

#include <QString>

#include <optional>

namespace talvo::server {

// A declared type as callers see it: the type code and the defined size (the length of
// a text type, the byte size of a fixed one).
struct SqlType {
    db::DataType type = db::DataType::VarWChar;
    int size = 0;

    static SqlType uniqueIdentifier() { return {db::DataType::Guid, 16}; }
    static SqlType integer() { return {db::DataType::Integer, 4}; }
    static SqlType smallInt() { return {db::DataType::SmallInt, 2}; }
    static SqlType bigInt() { return {db::DataType::BigInt, 8}; }
    static SqlType bit() { return {db::DataType::Boolean, 2}; }
    static SqlType dateTime() { return {db::DataType::DBTimeStamp, 16}; }
    static SqlType nvarchar(int length) { return {db::DataType::VarWChar, length}; }
    static SqlType varchar(int length) { return {db::DataType::VarChar, length}; }
};

// Reads a declared type in any case: the server's type names ("uniqueidentifier",
// "nvarchar(64)", "varchar(64)", "int", "smallint", "bigint", "bit", "datetime") and
// the column types of the stand-in's schema ("GUIDTEXT", "INTEGER"). nullopt for
// anything else, such as the missing type of an expression.
std::optional<SqlType> parseSqlType(const QString& declared);

// How the translator treats a column of the type; nullopt for types it need not know.
std::optional<SchemaInfo::ColumnKind> columnKindOf(db::DataType type);

} // namespace talvo::server
