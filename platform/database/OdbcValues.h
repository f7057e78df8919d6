#pragma once

#include "platform/database/DataTypes.h"
#include "platform/database/OdbcApi.h"
#include "platform/database/OdbcDiagnostics.h"

#include <QVariant>

#include <deque>
#include <vector>

namespace talvo::db::odbc {

// Reads one column of the current row as a value of the column's type: GUIDs in
// their canonical text, bits as Booleans; long texts and binaries whole.
QVariant readColumn(SQLHSTMT statement, SQLUSMALLINT column, DataType type, Diagnostics& diagnostics);

// The buffers of a statement's bound parameters; they live as long as the statement
// runs, and an output's value is read back from them afterwards.
class ParameterBuffers {
public:
    // Binds an input by the value's own type; a null value is NULL.
    void bindInput(SQLHSTMT statement, const QVariant& value, Diagnostics& diagnostics);
    // Binds a parameter declared with that type and direction; an input takes the value.
    void bindDeclared(SQLHSTMT statement, DataType type, ParameterDirection direction, int size, const QVariant& value,
                      Diagnostics& diagnostics);
    // Binds a parameter that takes the procedure's default.
    void bindDefault(SQLHSTMT statement, DataType type, Diagnostics& diagnostics);

    // The value of the parameter (numbered from 1) after the statement ran.
    QVariant output(int number) const;

private:
    struct Slot {
        DataType type = DataType::Variant;
        SQLSMALLINT cType = SQL_C_WCHAR;
        std::vector<char> data;
        SQLLEN indicator = 0;
    };

    Slot& newSlot(DataType type, SQLSMALLINT cType, qsizetype bytes);
    void bind(SQLHSTMT statement, Slot& slot, SQLSMALLINT ioType, SQLSMALLINT sqlType, SQLULEN columnSize,
              SQLSMALLINT digits, Diagnostics& diagnostics);

    std::deque<Slot> m_slots; // a deque keeps the buffers in place
};

} // namespace talvo::db::odbc
