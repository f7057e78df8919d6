/*
 * Converts a procedure's argument to its parameter's declared type as the server does, before the
 * procedure reads it. coerceArgument lets Null through, applies the server's own rules for blank
 * text into numbers, bools into text and text length, and hands every other case to
 * db::coerceToType. A Failure from that conversion becomes a command error whose message names the
 * type through typeName.
 */
#include "server/procedures/ArgumentCoercion.h"

#include "platform/Failure.h"
#include "platform/database/ValueCoercion.h"
#include "server/embedded/CommandError.h"

namespace talvo::server {
namespace {

QString typeName(const SqlType& type)
{
    // Used only for the conversion error's message; any type not listed, VarWChar and VarChar
    // among them, is called nvarchar.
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

bool isNumeric(const SqlType& type)
{
    switch (type.type) {
    case db::DataType::SmallInt:
    case db::DataType::Integer:
    case db::DataType::BigInt:
    // Boolean counts as numeric, so a blank text given for a bit parameter also becomes 0.
    case db::DataType::Boolean:
        return true;
    default:
        return false;
    }
}

bool isText(const SqlType& type)
{
    return type.type == db::DataType::VarWChar || type.type == db::DataType::VarChar;
}

bool isBlankText(const QVariant& value)
{
    // Only a QString qualifies, and whitespace counts as blank: "  " for an int parameter gives 0.
    return value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

} // namespace

QVariant coerceArgument(const QVariant& value, const SqlType& type)
{
    if (value.isNull())
        return {};
    // The server reads an empty text as 0 for a number, a bit as "1" or "0" for a text,
    // and keeps no more of a text than its declared length; everything else converts
    // as the database layer converts it.
    if (isNumeric(type) && isBlankText(value))
        return db::coerceToType(0, type.type);
    // Checked before coerceToType, so true reaches a text parameter as "1" rather than as the
    // database layer's text for a bool.
    if (isText(type) && value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    QVariant converted;
    try {
        converted = db::coerceToType(value, type.type);
    } catch (const Failure&) {
        raiseCommandError(QStringLiteral("Error converting the value '%1' to data type %2.")
                              .arg(value.toString(), typeName(type)));
    }
    // The cut comes after conversion, so a converted number is cut too; a size of 0 means no
    // limit. Example: "abcdef" for nvarchar(4) gives "abcd".
    if (isText(type) && type.size > 0)
        return converted.toString().left(type.size);
    return converted;
}

} // namespace talvo::server
