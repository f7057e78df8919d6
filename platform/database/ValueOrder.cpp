#include "platform/database/ValueOrder.h"

#include <QDateTime>

namespace talvo::db {
namespace {

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isReal(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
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
        if (isReal(a) || isReal(b))
            return order(a.toDouble(), b.toDouble());
        return order(a.toLongLong(), b.toLongLong());
    }
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return order(a.toDateTime(), b.toDateTime());
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

} // namespace talvo::db
