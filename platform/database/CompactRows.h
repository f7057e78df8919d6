#pragma once

#include "platform/database/DatabaseExport.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QVariant>

#include <optional>

namespace talvo::db {

// The values of a result's rows, kept compactly: one small cell per value, numbers in
// the cell, texts and bytes as the driver read them in a buffer beside the cells. A
// large result so costs no allocation per value, and its memory is a fraction of the
// values made from it; a value is made each time it is read.
//
// Values are appended row after row, each row's in the order of the columns. A value
// read back has the type and contents it was appended with.
class TALVO_DATABASE_EXPORT CompactRows {
public:
    explicit CompactRows(int columnCount = 0);

    int columnCount() const { return m_columnCount; }
    // Complete rows only; a table without columns holds none.
    int rowCount() const;

    QVariant value(int row, int column) const;
    void setValue(int row, int column, const QVariant& value);

    void appendNull();
    void appendBool(bool value);
    void appendInt(int value);
    void appendLongLong(qint64 value);
    void appendDouble(double value);
    // Read as a QString.
    void appendUtf8Text(QByteArrayView utf8);
    // Read as a QByteArray; an empty one reads as a null byte array, as SQLite gives it.
    void appendBytes(QByteArrayView bytes);
    // Any value, of any type.
    void appendValue(const QVariant& value);
    void appendRow(const QList<QVariant>& values);

private:
    enum class Kind : quint8 { Null, Bool, Int, LongLong, Double, Utf8Text, Bytes, Kept };
    // What the payload holds: the number (a double's bits), the offset of the text or
    // bytes in its block's buffer, or the index of a value kept as it is in m_kept.
    struct Cell {
        Kind kind;
        quint32 size;
        qint64 payload;
    };
    // The cells are kept in blocks of a fixed number, each with a buffer for the texts
    // and bytes of its own cells, so that the rows grow without moving what they hold.
    struct Block {
        QList<Cell> cells;
        QByteArray buffer;

        // Never a null view, so that an empty text reads as an empty string.
        QByteArrayView bufferedData(const Cell& cell) const
        {
            return QByteArrayView(buffer.constData() + cell.payload, cell.size);
        }
    };

    static Cell numberCell(Kind kind, qint64 number) { return {kind, 0, number}; }
    static std::optional<Cell> numberCellFor(const QVariant& value);
    Cell keptCell(const QVariant& value);
    // The block the next cell goes into.
    Block& openBlock();
    void append(const Cell& cell);
    void appendBuffered(Kind kind, QByteArrayView data);
    qsizetype cellCount() const;
    qsizetype cellIndex(int row, int column) const;

    int m_columnCount;
    QList<Block> m_blocks;
    QList<QVariant> m_kept;
};

} // namespace talvo::db
