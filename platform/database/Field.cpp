/*
 * Field and Fields are views over a shared RecordsetState that hold only a column index. Each call
 * forwards to the recordset, so a Field reads and writes whatever row is current at the time of
 * the call, not at the time it was made.
 */
#include "platform/database/Field.h"

#include "platform/database/LayerFailures.h"
#include "platform/database/RecordsetState.h"

namespace talvo::db {

QString Field::name() const
{
    return m_recordset->column(m_column).name;
}

DataType Field::type() const
{
    return m_recordset->column(m_column).type;
}

int Field::definedSize() const
{
    return m_recordset->column(m_column).definedSize;
}

QVariant Field::value() const
{
    return m_recordset->fieldValue(m_column);
}

void Field::setValue(const QVariant& value)
{
    m_recordset->setFieldValue(m_column, value);
}

int Fields::count() const
{
    return m_recordset->isOpen() ? static_cast<int>(m_recordset->cursor().rows().columns().size()) : 0;
}

Field Fields::item(int index) const
{
    // The column is looked up only as a check and its result is dropped, so an index out of range
    // fails here rather than on first use of the Field.
    m_recordset->column(index);
    return Field(m_recordset, index);
}

Field Fields::item(const QString& name) const
{
    const std::optional<int> index = m_recordset->cursor().rows().columnIndex(name);
    if (!index)
        fail::itemNotFound(name);
    return Field(m_recordset, *index);
}

} // namespace talvo::db
