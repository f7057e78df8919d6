/*
 * Maps procedure parameters onto columns of the same name, the parameter being the column with "@"
 * in front, and adds the call's arguments to a RowUpdate.
 */
#include "server/procedures/ArgumentColumns.h"

#include "server/procedures/RowWrites.h"

namespace talvo::server {
namespace {

QString parameterOf(const QString& column)
{
    return QLatin1Char('@') + column;
}

} // namespace

void applySettings(RowUpdate& update, const ProcedureCall& call, const QList<ParameterDeclaration>& settings)
{
    // mid(1) drops the leading "@" to get the column; setUnlessNull skips Null arguments.
    for (const ParameterDeclaration& setting : settings)
        update.setUnlessNull(setting.name.mid(1), call.argument(setting.name));
}

QList<ParameterDeclaration> actionParameters(const ActionColumns& columns)
{
    return {
        {parameterOf(columns.action), SqlType::integer(), sqlNull},
        {parameterOf(columns.conversation), SqlType::nvarchar(64), sqlNull},
        {parameterOf(columns.objectId), SqlType::uniqueIdentifier(), sqlNull},
        {parameterOf(columns.objectIdType), SqlType::integer(), sqlNull},
    };
}

void applyAction(RowUpdate& update, const ProcedureCall& call, const ActionColumns& columns)
{
    // Only the action decides: a Null action writes none of the four, whatever the other three
    // hold.
    if (call.argument(parameterOf(columns.action)).isNull())
        return;
    // set rather than setUnlessNull, so a Null conversation or object overwrites the old one.
    for (const QString& column : {columns.action, columns.conversation, columns.objectId, columns.objectIdType})
        update.set(column, call.argument(parameterOf(column)));
}

} // namespace talvo::server
