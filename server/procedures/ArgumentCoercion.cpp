#include "server/procedures/ArgumentCoercion.h"

#include "server/dialect/Dialect.h"
#include "server/embedded/CommandError.h"

#include <QDateTime>
#include <QUuid>

#include <cmath>
#include <limits>

namespace talvo::server {
namespace {

QString typeName(const SqlType& type)
{
    switch (type.type) {
    case db::DataType::Guid:
        return QStringLiteral("uniqueidentifier");
    case db::DataType::SmallInt:
        return QStringLiteral("smallint");
    case db::DataType::Integer:
        return QStringLiteral("int");
    case db::DataType::BigInt:
        return QStringLiteral("bigint");
    case db::DataType::Boolean:
        return QStringLiteral("bit");
    case db::DataType::DBTimeStamp:
        return QStringLiteral("datetime");
    default:
        return QStringLiteral("nvarchar");
    }
}

[[noreturn]] void refuse(const QVariant& value, const SqlType& type)
{
    raiseCommandError(QStringLiteral("Error converting the value '%1' to data type %2.")
                          .arg(value.toString(), typeName(type)));
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

QVariant toGuid(const QVariant& value, const SqlType& type)
{
    if (value.typeId() == QMetaType::QUuid)
        return value.toUuid().toString(QUuid::WithBraces).toUpper();
    if (const auto canonical = canonicalGuid(value.toString()))
        return *canonical;
    refuse(value, type);
}

qint64 wholeNumber(const QVariant& value, const SqlType& type)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double real = value.toDouble();
        if (!(std::abs(real) < 9.2e18))
            refuse(value, type);
        return qint64(real);
    }
    const QString text = value.toString().trimmed();
    if (isText(value) && text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        refuse(value, type);
    return number;
}

QVariant toInteger(const QVariant& value, const SqlType& type, qint64 lowest, qint64 highest)
{
    const qint64 number = wholeNumber(value, type);
    if (number < lowest || number > highest)
        refuse(value, type);
    if (type.type == db::DataType::BigInt)
        return number;
    return int(number);
}

QVariant toBit(const QVariant& value, const SqlType& type)
{
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return wholeNumber(value, type) != 0;
}

QVariant toDateTime(const QVariant& value, const SqlType& type)
{
    QDateTime moment;
    if (value.typeId() == QMetaType::QDateTime)
        moment = value.toDateTime();
    else if (value.typeId() == QMetaType::QDate)
        moment = value.toDate().startOfDay();
    else if (isText(value))
        moment = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
    if (!moment.isValid())
        refuse(value, type);
    return moment;
}

QVariant toText(const QVariant& value, const SqlType& type)
{
    QString text;
    if (value.typeId() == QMetaType::QUuid)
        text = value.toUuid().toString(QUuid::WithBraces).toUpper();
    else if (value.typeId() == QMetaType::Bool)
        text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    else
        text = value.toString();
    return type.size > 0 ? text.left(type.size) : text;
}

} // namespace

QVariant coerceArgument(const QVariant& value, const SqlType& type)
{
    if (value.isNull())
        return {};
    switch (type.type) {
    case db::DataType::Guid:
        return toGuid(value, type);
    case db::DataType::SmallInt:
        return toInteger(value, type, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    case db::DataType::Integer:
        return toInteger(value, type, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case db::DataType::BigInt:
        return toInteger(value, type, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    case db::DataType::Boolean:
        return toBit(value, type);
    case db::DataType::DBTimeStamp:
        return toDateTime(value, type);
    default:
        return toText(value, type);
    }
}

} // namespace talvo::server
