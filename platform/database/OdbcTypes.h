#pragma once

#include "platform/database/DataTypes.h"
#include "platform/database/OdbcApi.h"

#include <QVariant>

namespace talvo::db::odbc {

// How a value of a type sits in an ODBC buffer.
enum class Representation { Bit, Int32, Int64, Real, TimeStamp, Text, Bytes };

Representation representationOf(DataType type);
// The C type of the buffer.
SQLSMALLINT cTypeOf(Representation representation);
// The buffer's size for fixed-size representations; 0 for text and bytes.
qsizetype fixedSizeOf(Representation representation);
// The SQL type a parameter of the type and length is sent as; GUIDs go as text, which
// the server converts in either form.
SQLSMALLINT sqlTypeOf(DataType type, qsizetype length);

// The layer's type of an ODBC SQL type.
DataType dataTypeOf(SQLSMALLINT sqlType);

} // namespace talvo::db::odbc
