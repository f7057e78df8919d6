/*
 * Gives a three-way order for two column values. Nulls are handled first; then numbers and
 * Booleans, as classified by dataTypeOfValue, compare by value. Two date-times compare by time,
 * and every other pair compares as text without regard to case.
 */
#include "platform/database/ValueOrder.h"

#include "platform/database/ValueCoercion.h"

#include <QDateTime>

namespace talvo::db {
namespace {

bool isNumber(const QVariant& value)
{
    switch (dataTypeOfValue(value)) {
    case DataType::Boolean:
    case DataType::Integer:
    case DataType::BigInt:
    case DataType::Double:
        return true;
    default:
        return false;
    }
}

template <typename T>
int order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int compareValues(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return order(!a.isNull(), !b.isNull());
    if (isNumber(a) && isNumber(b)) {
        // If either side is a double, both compare as doubles, so 1 against 1.5 gives -1.
        // Otherwise they compare as 64-bit integers and keep full precision.
        if (dataTypeOfValue(a) == DataType::Double || dataTypeOfValue(b) == DataType::Double)
            return order(a.toDouble(), b.toDouble());
        return order(a.toLongLong(), b.toLongLong());
    }
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return order(a.toDateTime(), b.toDateTime());
    // Mixed kinds also land here: a QDate against a QDateTime compares as text.
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

} // namespace talvo::db
