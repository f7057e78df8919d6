#pragma once

#include "platform/database/Connection.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace talvo::objectcontrol {

// The values of one row, in the order of the statement's columns.
using ServerRow = QVariantList;

// Every row of the statement ("?" marks standing for the values) on the server, read
// forward-only and read-only. What the server fails is raised.
QList<ServerRow> readServerRows(const QString& sql, const db::Connection& server, const QList<QVariant>& values = {});

} // namespace talvo::objectcontrol
