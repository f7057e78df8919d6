#pragma once

namespace talvo::db {

// Data types of fields and parameters, numbered as the callers know them.
enum class DataType : int {
    Empty = 0,
    SmallInt = 2,
    Integer = 3,
    Single = 4,
    Double = 5,
    Boolean = 11,
    Variant = 12,
    TinyInt = 16,
    BigInt = 20,
    Guid = 72,
    Binary = 128,
    Numeric = 131,
    DBTimeStamp = 135,
    VarChar = 200,
    LongVarChar = 201,
    VarWChar = 202,
    LongVarWChar = 203,
    VarBinary = 204,
    LongVarBinary = 205,
};

enum class ParameterDirection : int { Input = 1, Output = 2, InputOutput = 3, ReturnValue = 4 };
enum class CommandType : int { Text = 1, StoredProc = 4 };
enum class CursorType : int { ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };
enum class LockType : int { ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4 };
enum class CursorLocation : int { Server = 2, Client = 3 };
enum class ObjectState : int { Closed = 0, Open = 1 };
enum class SearchDirection : int { Forward = 1, Backward = -1 };

// What a row set's absolute position reads when it stands on no row.
inline constexpr int positionUnknown = -1;
inline constexpr int positionBof = -2;
inline constexpr int positionEof = -3;

// Error numbers that callers test.
namespace ErrorNumber {
inline constexpr int Fail = static_cast<int>(0x80004005u);            // server missing or unreachable
inline constexpr int LoginRefused = static_cast<int>(0x80040E4Du);    // the server refused the login
inline constexpr int ErrorsInCommand = static_cast<int>(0x80040E14u); // the server failed the statement
inline constexpr int ItemNotFound = 3265;    // no field or parameter of that name or index
inline constexpr int BadArgument = 3001;     // an argument out of range, such as an unknown bookmark
inline constexpr int NoCurrentRecord = 3021; // at BOF or EOF, or the row was deleted
inline constexpr int WrongType = 3421;       // a value that does not convert to the declared type
inline constexpr int ObjectClosed = 3704;    // operation on a closed connection or row set
inline constexpr int NotAllowed = 3251;      // the row set does not support the operation
inline constexpr int ObjectOpen = 3705;      // operation not allowed while open
} // namespace ErrorNumber

} // namespace talvo::db
