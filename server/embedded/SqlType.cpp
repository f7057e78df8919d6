/*
 * Turns declared column type text into SqlType values and maps type codes to the translator's
 * column kinds. parseSqlType compares the trimmed, lower-cased text with a table of exact names
 * first and only then tries the varchar and nvarchar pattern with a length.
 */
#include "server/embedded/SqlType.h"

#include <QRegularExpression>

namespace talvo::server {
namespace {

struct NamedType {
    QLatin1String name;
    SqlType (*type)();
};

// Matched by whole-text equality after trimming and lower-casing, so "INT " matches while "int(4)"
// or "unsigned int" do not.
const NamedType fixedTypes[] = {
    {QLatin1String("uniqueidentifier"), &SqlType::uniqueIdentifier},
    // The stand-in keeps GUIDs as text under a type name that gives them text affinity.
    {QLatin1String("guidtext"), &SqlType::uniqueIdentifier},
    {QLatin1String("int"), &SqlType::integer},
    {QLatin1String("integer"), &SqlType::integer},
    {QLatin1String("smallint"), &SqlType::smallInt},
    {QLatin1String("bigint"), &SqlType::bigInt},
    {QLatin1String("bit"), &SqlType::bit},
    {QLatin1String("datetime"), &SqlType::dateTime},
};

} // namespace

std::optional<SqlType> parseSqlType(const QString& declared)
{
    const QString name = declared.trimmed().toLower();
    for (const NamedType& fixed : fixedTypes)
        if (name == fixed.name)
            return fixed.type();

    // Matched on lower-cased text: "NVARCHAR( 64 )" captures "n" and 64 and gives nvarchar(64),
    // while "varchar(max)" has no digits and gives nullopt.
    static const QRegularExpression textType(QStringLiteral(R"(^(n?)varchar\s*\(\s*(\d+)\s*\)$)"));
    const QRegularExpressionMatch match = textType.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const int length = match.captured(2).toInt();
    return match.captured(1).isEmpty() ? SqlType::varchar(length) : SqlType::nvarchar(length);
}

std::optional<SchemaInfo::ColumnKind> columnKindOf(db::DataType type)
{
    switch (type) {
    case db::DataType::Guid:
        return SchemaInfo::ColumnKind::Guid;
    case db::DataType::VarChar:
    case db::DataType::VarWChar:
        return SchemaInfo::ColumnKind::Text;
    case db::DataType::SmallInt:
    case db::DataType::Integer:
    case db::DataType::BigInt:
        return SchemaInfo::ColumnKind::Integer;
    case db::DataType::Boolean:
        return SchemaInfo::ColumnKind::Bit;
    case db::DataType::DBTimeStamp:
        return SchemaInfo::ColumnKind::DateTime;
    // Other codes, such as Double or VarBinary, give no kind.
    default:
        return std::nullopt;
    }
}

} // namespace talvo::server
