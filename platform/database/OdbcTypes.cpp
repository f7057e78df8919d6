/*
 * Maps the layer's data types to and from ODBC. representationOf picks the buffer form a type is
 * read or bound in, cTypeOf and fixedSizeOf give that form's C type and byte size, sqlTypeOf
 * chooses the SQL type a parameter is declared as, and dataTypeOf names the layer's type for a
 * column type the driver reports. A column described as DECIMAL thus becomes Numeric, is read as a
 * double and is sent back as SQL_DOUBLE.
 */
#include "platform/database/OdbcTypes.h"

namespace talvo::db::odbc {
namespace {

// Lengths count characters for text and bytes for binaries; a length above the limit picks the
// long SQL type. Example: a 5000-character text goes as SQL_WLONGVARCHAR, one of exactly 4000 as
// SQL_WVARCHAR.
constexpr qsizetype longTextLimit = 4000; // longer texts go as long types
constexpr qsizetype longBinaryLimit = 8000;

} // namespace

Representation representationOf(DataType type)
{
    switch (type) {
    case DataType::Boolean:
        return Representation::Bit;
    case DataType::TinyInt:
    case DataType::SmallInt:
    case DataType::Integer:
        // All three integer sizes share a 32-bit buffer; Numeric goes through a double and so
        // keeps only a double's precision.
        return Representation::Int32;
    case DataType::BigInt:
        return Representation::Int64;
    case DataType::Single:
    case DataType::Double:
    case DataType::Numeric:
        return Representation::Real;
    case DataType::DBTimeStamp:
        return Representation::TimeStamp;
    case DataType::Binary:
    case DataType::VarBinary:
    case DataType::LongVarBinary:
        return Representation::Bytes;
    default:
        // Every other type, Guid and the text types included, is read and bound as wide text.
        return Representation::Text;
    }
}

SQLSMALLINT cTypeOf(Representation representation)
{
    switch (representation) {
    case Representation::Bit:
        return SQL_C_BIT;
    case Representation::Int32:
        return SQL_C_SLONG;
    case Representation::Int64:
        return SQL_C_SBIGINT;
    case Representation::Real:
        return SQL_C_DOUBLE;
    case Representation::TimeStamp:
        return SQL_C_TYPE_TIMESTAMP;
    case Representation::Bytes:
        return SQL_C_BINARY;
    case Representation::Text:
        break;
    }
    // Text, and any value outside the enumeration, uses wide characters.
    return SQL_C_WCHAR;
}

qsizetype fixedSizeOf(Representation representation)
{
    switch (representation) {
    case Representation::Bit:
        return sizeof(unsigned char);
    case Representation::Int32:
        return sizeof(SQLINTEGER);
    case Representation::Int64:
        return sizeof(SQLBIGINT);
    case Representation::Real:
        return sizeof(SQLDOUBLE);
    case Representation::TimeStamp:
        return sizeof(SQL_TIMESTAMP_STRUCT);
    default:
        // The 0 tells callers to size the buffer from the value's length instead.
        return 0;
    }
}

SQLSMALLINT sqlTypeOf(DataType type, qsizetype length)
{
    switch (type) {
    case DataType::Boolean:
        return SQL_BIT;
    case DataType::TinyInt:
        return SQL_TINYINT;
    case DataType::SmallInt:
        return SQL_SMALLINT;
    case DataType::Integer:
        return SQL_INTEGER;
    case DataType::BigInt:
        return SQL_BIGINT;
    case DataType::Single:
        return SQL_REAL;
    case DataType::Double:
    case DataType::Numeric:
        return SQL_DOUBLE;
    case DataType::DBTimeStamp:
        return SQL_TYPE_TIMESTAMP;
    case DataType::Binary:
    case DataType::VarBinary:
    case DataType::LongVarBinary:
        return length > longBinaryLimit ? SQL_LONGVARBINARY : SQL_VARBINARY;
    case DataType::VarChar:
    case DataType::LongVarChar:
        // Narrow text types are declared narrow although their buffers hold wide characters; the
        // driver converts between the two.
        return length > longTextLimit ? SQL_LONGVARCHAR : SQL_VARCHAR;
    default:
        return length > longTextLimit ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
    }
}

DataType dataTypeOf(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_BIT:
        return DataType::Boolean;
    case SQL_TINYINT:
        return DataType::TinyInt;
    case SQL_SMALLINT:
        return DataType::SmallInt;
    case SQL_INTEGER:
        return DataType::Integer;
    case SQL_BIGINT:
        return DataType::BigInt;
    case SQL_REAL:
        return DataType::Single;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return DataType::Double;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return DataType::Numeric;
    case SQL_GUID:
        return DataType::Guid;
    case SQL_DATETIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
        // Date-only columns are read as timestamps too, so a date arrives with a midnight time.
        return DataType::DBTimeStamp;
    case SQL_CHAR:
    case SQL_VARCHAR:
        return DataType::VarChar;
    case SQL_LONGVARCHAR:
        return DataType::LongVarChar;
    case SQL_WLONGVARCHAR:
        return DataType::LongVarWChar;
    case SQL_BINARY:
        return DataType::Binary;
    case SQL_VARBINARY:
        return DataType::VarBinary;
    case SQL_LONGVARBINARY:
        return DataType::LongVarBinary;
    default:
        // Wide character types and any type not listed, such as time columns, are read as wide
        // text.
        return DataType::VarWChar;
    }
}

} // namespace talvo::db::odbc
