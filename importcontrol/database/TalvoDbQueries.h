#pragma once

#include "platform/database/Recordset.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace talvo::importcontrol {

// The log tag of a routine of the control's server database module.
inline QString talvoDbTag(const char* routineName)
{
    return QStringLiteral("[TalvoDB]") + QLatin1String(routineName);
}

// The rows of a query ("?" marks stand for the values), read-only.
inline db::Recordset readRows(const QString& sql, const db::Connection& conn, const QList<QVariant>& values = {},
                              db::CursorType cursorType = db::CursorType::ForwardOnly)
{
    db::Recordset rows;
    rows.open(sql, conn, cursorType, db::LockType::ReadOnly, values);
    return rows;
}

} // namespace talvo::importcontrol
