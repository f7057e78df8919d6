/*
 * Moves values between Qt variants and ODBC buffers in both directions. readColumn reads a column
 * of the current row, in one SQLGetData call for fixed-size forms or in chunks through readLong
 * for text and binaries, and decode turns the bytes and length indicator into a variant.
 * ParameterBuffers keeps one slot per bound parameter holding its buffer and indicator: the bind
 * calls fill a slot and register it under the next parameter number, and output decodes it once
 * the statement has run. Slots must be created and bound in parameter order, since a parameter's
 * number is the count of slots so far.
 */
#include "platform/database/OdbcValues.h"

#include "platform/database/Guid.h"
#include "platform/database/OdbcTypes.h"
#include "platform/database/ValueCoercion.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace talvo::db::odbc {
namespace {

// Counted in characters for text and in bytes for binaries.
constexpr qsizetype defaultOutputLength = 4000; // an output of undeclared length
constexpr qsizetype readChunkBytes = 8192;
// With timeStampFraction, declares timestamps to millisecond precision, the precision timeStampOf
// and decode keep.
constexpr SQLULEN timeStampColumnSize = 23; // "yyyy-mm-dd hh:mm:ss.fff"
constexpr SQLSMALLINT timeStampFraction = 3;
constexpr size_t largestFixedSize = std::max({sizeof(unsigned char), sizeof(SQLINTEGER), sizeof(SQLBIGINT),
                                              sizeof(SQLDOUBLE), sizeof(SQL_TIMESTAMP_STRUCT)});

QString textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QUuid)
        return value.toUuid().toString(QUuid::WithBraces).toUpper();
    return value.toString();
}

SQL_TIMESTAMP_STRUCT timeStampOf(const QDateTime& moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // ODBC counts the fraction in nanoseconds: 250 ms becomes 250000000.
    return {SQLSMALLINT(date.year()), SQLUSMALLINT(date.month()), SQLUSMALLINT(date.day()),
            SQLUSMALLINT(time.hour()), SQLUSMALLINT(time.minute()), SQLUSMALLINT(time.second()),
            SQLUINTEGER(time.msec()) * 1000000u};
}

// The bytes an input of variable length carries: UTF-16 text, or the binary itself.
QByteArray variableBytes(Representation representation, const QVariant& value)
{
    if (representation == Representation::Bytes)
        return value.toByteArray();
    if (representation != Representation::Text)
        return {};
    const QString text = textOf(value);
    // Code units without a terminator: "abc" gives 6 bytes.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(SQLWCHAR)));
}

void writeFixed(char* data, Representation representation, const QVariant& value)
{
    switch (representation) {
    case Representation::Bit:
        *data = value.toBool() ? 1 : 0;
        break;
    case Representation::Int32: {
        const SQLINTEGER number = value.toInt();
        std::memcpy(data, &number, sizeof number);
        break;
    }
    case Representation::Int64: {
        const SQLBIGINT number = value.toLongLong();
        std::memcpy(data, &number, sizeof number);
        break;
    }
    case Representation::Real: {
        const SQLDOUBLE number = value.toDouble();
        std::memcpy(data, &number, sizeof number);
        break;
    }
    case Representation::TimeStamp: {
        const SQL_TIMESTAMP_STRUCT stamp = timeStampOf(value.toDateTime());
        std::memcpy(data, &stamp, sizeof stamp);
        break;
    }
    case Representation::Text:
    case Representation::Bytes:
        break;
    }
}

QVariant decode(DataType type, const char* data, SQLLEN length)
{
    if (length == SQL_NULL_DATA)
        return {};
    switch (representationOf(type)) {
    case Representation::Bit:
        return *reinterpret_cast<const unsigned char*>(data) != 0;
    case Representation::Int32: {
        SQLINTEGER number;
        std::memcpy(&number, data, sizeof number);
        return int(number);
    }
    case Representation::Int64: {
        SQLBIGINT number;
        std::memcpy(&number, data, sizeof number);
        return qlonglong(number);
    }
    case Representation::Real: {
        SQLDOUBLE number;
        std::memcpy(&number, data, sizeof number);
        return double(number);
    }
    case Representation::TimeStamp: {
        SQL_TIMESTAMP_STRUCT stamp;
        std::memcpy(&stamp, data, sizeof stamp);
        return QDateTime(QDate(stamp.year, stamp.month, stamp.day),
                         QTime(stamp.hour, stamp.minute, stamp.second, int(stamp.fraction / 1000000)));
    }
    case Representation::Bytes:
        return QByteArray(data, qsizetype(length));
    case Representation::Text:
        break;
    }
    const QString text = fromWide(reinterpret_cast<const SQLWCHAR*>(data), qsizetype(length) / qsizetype(sizeof(SQLWCHAR)));
    if (type == DataType::Guid)
        return canonicalGuidText(text).value_or(text);
    return text;
}

// Reads a long column in pieces; the length is that of the whole.
std::vector<char> readLong(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, SQLLEN& length,
                           Diagnostics& diagnostics)
{
    // The driver ends each text chunk with a wide terminator, so a full chunk carries two bytes
    // less data; binary chunks carry none.
    const qsizetype terminator = cType == SQL_C_WCHAR ? qsizetype(sizeof(SQLWCHAR)) : 0;
    std::vector<char> whole;
    std::vector<char> chunk(readChunkBytes);
    length = 0;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN result = SQLGetData(statement, column, cType, chunk.data(), SQLLEN(chunk.size()), &indicator);
        if (result == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(result))
            diagnostics.check(result, SQL_HANDLE_STMT, statement);
        if (indicator == SQL_NULL_DATA) {
            length = SQL_NULL_DATA;
            return whole;
        }
        // The indicator gives the bytes still to come, or SQL_NO_TOTAL when unknown; more than the
        // chunk can hold means this piece was cut to the chunk's capacity. Example: 10000 bytes of
        // text give a piece of 8190 bytes, then the next call reports 1810 and ends the loop with
        // a total of 10000.
        const bool truncated = indicator == SQL_NO_TOTAL || indicator > SQLLEN(chunk.size()) - terminator;
        const qsizetype piece = truncated ? qsizetype(chunk.size()) - terminator : qsizetype(indicator);
        whole.insert(whole.end(), chunk.begin(), chunk.begin() + piece);
        // SQL_SUCCESS marks the last piece; a piece that was not cut ends the loop as well.
        if (result == SQL_SUCCESS || !truncated)
            break;
    }
    // An empty value ends with length 0, so it decodes as an empty value rather than null.
    length = SQLLEN(whole.size());
    return whole;
}

} // namespace

QVariant readColumn(SQLHSTMT statement, SQLUSMALLINT column, DataType type, Diagnostics& diagnostics)
{
    const Representation representation = representationOf(type);
    const SQLSMALLINT cType = cTypeOf(representation);
    SQLLEN length = 0;
    // Fixed forms are read in a single call, their size known from the type.
    if (const qsizetype size = fixedSizeOf(representation); size > 0) {
        alignas(std::max_align_t) char buffer[largestFixedSize] = {};
        diagnostics.check(SQLGetData(statement, column, cType, buffer, SQLLEN(size), &length), SQL_HANDLE_STMT,
                          statement);
        return decode(type, buffer, length);
    }
    const std::vector<char> data = readLong(statement, column, cType, length, diagnostics);
    return decode(type, data.data(), length);
}

ParameterBuffers::Slot& ParameterBuffers::newSlot(DataType type, SQLSMALLINT cType, qsizetype bytes)
{
    Slot& slot = m_slots.emplace_back();
    slot.type = type;
    slot.cType = cType;
    // At least one wide character, so even an empty value gets a real buffer.
    slot.data.resize(static_cast<std::size_t>(std::max<qsizetype>(bytes, sizeof(SQLWCHAR))));
    return slot;
}

void ParameterBuffers::bind(SQLHSTMT statement, Slot& slot, SQLSMALLINT ioType, SQLSMALLINT sqlType,
                            SQLULEN columnSize, SQLSMALLINT digits, Diagnostics& diagnostics)
{
    // The new slot is the last one, so its number is the slot count; bind must follow newSlot for
    // that slot with no other slot created between.
    const auto number = SQLUSMALLINT(m_slots.size());
    // The driver keeps the data and indicator addresses and reads them when the statement runs,
    // writing outputs back into them.
    diagnostics.check(SQLBindParameter(statement, number, ioType, slot.cType, sqlType, columnSize, digits,
                                       slot.data.data(), SQLLEN(slot.data.size()), &slot.indicator),
                      SQL_HANDLE_STMT, statement);
}

void ParameterBuffers::bindInput(SQLHSTMT statement, const QVariant& value, Diagnostics& diagnostics)
{
    // A null value has no type of its own, so it is sent as wide text.
    bindDeclared(statement, value.isNull() ? DataType::VarWChar : dataTypeOfValue(value), ParameterDirection::Input,
                 0, value, diagnostics);
}

void ParameterBuffers::bindDeclared(SQLHSTMT statement, DataType type, ParameterDirection direction, int size,
                                    const QVariant& value, Diagnostics& diagnostics)
{
    const bool input = direction == ParameterDirection::Input || direction == ParameterDirection::InputOutput;
    // Every direction except Input counts as an output, so an input-output is both.
    const bool output = direction != ParameterDirection::Input;
    const Representation representation = representationOf(type);
    const qsizetype fixed = fixedSizeOf(representation);
    const QByteArray variable = input && !value.isNull() ? variableBytes(representation, value) : QByteArray();

    const qsizetype unit = representation == Representation::Text ? qsizetype(sizeof(SQLWCHAR)) : 1;
    // length is in characters for text and bytes otherwise, at least 1; an output is widened to
    // its declared size, or to defaultOutputLength when none is declared.
    qsizetype length = std::max<qsizetype>(variable.size() / unit, 1);
    if (output)
        length = std::max<qsizetype>(length, size > 0 ? size : defaultOutputLength);

    // Variable buffers get one more unit as room for a terminator. Example: an input-output text
    // "abc" declared as 10 gives length 10, a 22-byte buffer and an indicator of 6.
    Slot& slot = newSlot(type, cTypeOf(representation), fixed > 0 ? fixed : (length + 1) * unit);
    if (!input) {
        // A pure output sends nothing; the driver fills the indicator after the run.
        slot.indicator = 0;
    } else if (value.isNull()) {
        slot.indicator = SQL_NULL_DATA;
    } else if (fixed > 0) {
        writeFixed(slot.data.data(), representation, value);
        slot.indicator = SQLLEN(fixed);
    } else {
        std::memcpy(slot.data.data(), variable.constData(), size_t(variable.size()));
        slot.indicator = SQLLEN(variable.size());
    }
    const SQLSMALLINT ioType = !output ? SQL_PARAM_INPUT : (input ? SQL_PARAM_INPUT_OUTPUT : SQL_PARAM_OUTPUT);
    const bool stamp = representation == Representation::TimeStamp;
    // Timestamps are declared by their text width and fraction digits; other types by the length
    // worked out above.
    bind(statement, slot, ioType, sqlTypeOf(type, length), stamp ? timeStampColumnSize : SQLULEN(length),
         stamp ? timeStampFraction : 0, diagnostics);
}

void ParameterBuffers::bindDefault(SQLHSTMT statement, DataType type, Diagnostics& diagnostics)
{
    const Representation representation = representationOf(type);
    const qsizetype fixed = fixedSizeOf(representation);
    Slot& slot = newSlot(type, cTypeOf(representation), fixed > 0 ? fixed : qsizetype(sizeof(SQLWCHAR)));
    // SQL_DEFAULT_PARAM makes the driver use the procedure's default, so the buffer only needs to
    // exist.
    slot.indicator = SQL_DEFAULT_PARAM;
    const bool stamp = representation == Representation::TimeStamp;
    bind(statement, slot, SQL_PARAM_INPUT, sqlTypeOf(type, 1), stamp ? timeStampColumnSize : 1,
         stamp ? timeStampFraction : 0, diagnostics);
}

QVariant ParameterBuffers::output(int number) const
{
    // at raises std::out_of_range for a number beyond the bound parameters, or 0.
    const Slot& slot = m_slots.at(size_t(number - 1));
    const qsizetype terminator = slot.cType == SQL_C_WCHAR ? qsizetype(sizeof(SQLWCHAR)) : 0;
    // The indicator holds the value's full length even when the buffer cut it, so the length is
    // capped at the buffer less its terminator. Example: a 22-byte text buffer reporting 30 bytes
    // decodes 20 bytes, 10 characters.
    const SQLLEN length = slot.indicator == SQL_NULL_DATA
                              ? SQL_NULL_DATA
                              : std::min<SQLLEN>(slot.indicator, SQLLEN(slot.data.size()) - terminator);
    return decode(slot.type, slot.data.data(), length);
}

} // namespace talvo::db::odbc
