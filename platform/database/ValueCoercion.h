#pragma once

#include "platform/database/DataTypes.h"
#include "platform/database/DatabaseExport.h"

#include <QVariant>

namespace talvo::db {

// The value as a field or parameter of the declared type holds it: a GUID in its
// canonical text, numbers as numbers, bits as Booleans. A null QVariant stays null
// (SQL NULL). Throws WrongType when the value does not convert.
TALVO_DATABASE_EXPORT QVariant coerceToType(const QVariant& value, DataType type);

// The type that carries a value of its own kind: Boolean, Integer, BigInt, Double,
// DBTimeStamp, VarBinary, else VarWChar.
TALVO_DATABASE_EXPORT DataType dataTypeOfValue(const QVariant& value);

} // namespace talvo::db
