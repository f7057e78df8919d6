#pragma once

#include "platform/database/DataTypes.h"
#include "platform/database/DatabaseExport.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace talvo::db {

class RecordsetState;

// One column of a row set's current row.
class TALVO_DATABASE_EXPORT Field {
public:
    QString name() const;
    DataType type() const;
    int definedSize() const;

    // Throws NoCurrentRecord at BOF or EOF or on a deleted row.
    QVariant value() const;
    // Changes the current row (saved by Recordset::update), the value converted to the
    // field's type. Throws NotAllowed on a read-only row set, NoCurrentRecord without a
    // current row, WrongType for a value that does not convert.
    void setValue(const QVariant& value);

private:
    friend class Fields;
    Field(std::shared_ptr<RecordsetState> recordset, int column) : m_recordset(std::move(recordset)), m_column(column) {}

    std::shared_ptr<RecordsetState> m_recordset;
    int m_column;
};

// The fields of a row set, in the order of its columns.
class TALVO_DATABASE_EXPORT Fields {
public:
    // 0 while the row set is closed.
    int count() const;
    // Throw ItemNotFound for an index out of range or a name (compared without regard
    // to case) the row set does not have.
    Field item(int index) const;
    Field item(const QString& name) const;

private:
    friend class Recordset;
    explicit Fields(std::shared_ptr<RecordsetState> recordset) : m_recordset(std::move(recordset)) {}

    std::shared_ptr<RecordsetState> m_recordset;
};

} // namespace talvo::db
