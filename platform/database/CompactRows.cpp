#include "platform/database/CompactRows.h"

#include <QString>

#include <bit>
#include <limits>

namespace talvo::db {
namespace {

// 64 KiB of cells: a large result takes many blocks, which the allocator hands out and
// takes back without moving or copying what they hold; a small one takes one block, of
// which it touches only the little it fills.
constexpr qsizetype cellsPerBlock = 4096;

} // namespace

CompactRows::CompactRows(int columnCount) : m_columnCount(columnCount) {}

int CompactRows::rowCount() const
{
    return m_columnCount > 0 ? static_cast<int>(cellCount() / m_columnCount) : 0;
}

QVariant CompactRows::value(int row, int column) const
{
    const qsizetype index = cellIndex(row, column);
    const Block& block = m_blocks.at(index / cellsPerBlock);
    const Cell& cell = block.cells.at(index % cellsPerBlock);
    switch (cell.kind) {
    case Kind::Null:
        return {};
    case Kind::Bool:
        return cell.payload != 0;
    case Kind::Int:
        return static_cast<int>(cell.payload);
    case Kind::LongLong:
        return static_cast<qlonglong>(cell.payload);
    case Kind::Double:
        return std::bit_cast<double>(cell.payload);
    case Kind::Utf8Text:
        return QString::fromUtf8(block.bufferedData(cell));
    case Kind::Bytes:
        return cell.size > 0 ? block.bufferedData(cell).toByteArray() : QByteArray();
    case Kind::Kept:
        return m_kept.at(cell.payload);
    }
    Q_UNREACHABLE();
}

void CompactRows::setValue(int row, int column, const QVariant& value)
{
    const qsizetype index = cellIndex(row, column);
    Cell& cell = m_blocks[index / cellsPerBlock].cells[index % cellsPerBlock];
    if (const std::optional<Cell> number = numberCellFor(value))
        cell = *number;
    else if (cell.kind == Kind::Kept)
        m_kept[cell.payload] = value; // the value it replaces gives up its place
    else
        cell = keptCell(value);
}

void CompactRows::appendNull()
{
    append(numberCell(Kind::Null, 0));
}

void CompactRows::appendBool(bool value)
{
    append(numberCell(Kind::Bool, value ? 1 : 0));
}

void CompactRows::appendInt(int value)
{
    append(numberCell(Kind::Int, value));
}

void CompactRows::appendLongLong(qint64 value)
{
    append(numberCell(Kind::LongLong, value));
}

void CompactRows::appendDouble(double value)
{
    append(numberCell(Kind::Double, std::bit_cast<qint64>(value)));
}

void CompactRows::appendUtf8Text(QByteArrayView utf8)
{
    appendBuffered(Kind::Utf8Text, utf8);
}

void CompactRows::appendBytes(QByteArrayView bytes)
{
    appendBuffered(Kind::Bytes, bytes);
}

void CompactRows::appendValue(const QVariant& value)
{
    const std::optional<Cell> number = numberCellFor(value);
    append(number ? *number : keptCell(value));
}

void CompactRows::appendRow(const QList<QVariant>& values)
{
    Q_ASSERT(values.size() == m_columnCount);
    for (const QVariant& value : values)
        appendValue(value);
}

// Null and numbers go into the cell; a value of any other type, or a null one of a
// type, is kept as it is.
std::optional<CompactRows::Cell> CompactRows::numberCellFor(const QVariant& value)
{
    if (!value.isValid())
        return numberCell(Kind::Null, 0);
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return numberCell(Kind::Bool, value.toBool() ? 1 : 0);
    case QMetaType::Int:
        return numberCell(Kind::Int, value.toInt());
    case QMetaType::LongLong:
        return numberCell(Kind::LongLong, value.toLongLong());
    case QMetaType::Double:
        return numberCell(Kind::Double, std::bit_cast<qint64>(value.toDouble()));
    default:
        return std::nullopt;
    }
}

CompactRows::Cell CompactRows::keptCell(const QVariant& value)
{
    m_kept.append(value);
    return numberCell(Kind::Kept, m_kept.size() - 1);
}

CompactRows::Block& CompactRows::openBlock()
{
    if (m_blocks.isEmpty() || m_blocks.last().cells.size() == cellsPerBlock) {
        Block block;
        block.cells.reserve(cellsPerBlock);
        // Rows are much alike: the buffer of the block before is a good measure.
        if (!m_blocks.isEmpty())
            block.buffer.reserve(m_blocks.last().buffer.size());
        m_blocks.append(std::move(block));
    }
    return m_blocks.last();
}

void CompactRows::append(const Cell& cell)
{
    openBlock().cells.append(cell);
}

void CompactRows::appendBuffered(Kind kind, QByteArrayView data)
{
    Q_ASSERT(data.size() <= std::numeric_limits<quint32>::max());
    Block& block = openBlock();
    block.cells.append({kind, static_cast<quint32>(data.size()), block.buffer.size()});
    block.buffer.append(data);
}

// Every block but the last is full.
qsizetype CompactRows::cellCount() const
{
    return m_blocks.isEmpty() ? 0 : (m_blocks.size() - 1) * cellsPerBlock + m_blocks.last().cells.size();
}

qsizetype CompactRows::cellIndex(int row, int column) const
{
    Q_ASSERT(row >= 0 && row < rowCount() && column >= 0 && column < m_columnCount);
    return qsizetype(row) * m_columnCount + column;
}

} // namespace talvo::db
