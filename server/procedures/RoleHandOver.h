#pragma once

#include "platform/database/Driver.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace talvo::server {

class SqliteDatabase;

// A table whose rows can hold a subscriber's role, with the table and object type its
// changed rows are reported under.
struct RoleHolder {
    QString table;
    QString keyColumn;
    QString condition; // which of its rows can hold the role; empty for all
    int tableId;
    int objectType;
};

// Primary call handlers stay with their subscriber.
inline const RoleHolder nonPrimaryCallHandlers{QStringLiteral("CallHandler"), QStringLiteral("CallHandlerObjectId"),
                                               QStringLiteral("IFNULL(IsPrimary, 0) = 0"), 1, 3};
inline const RoleHolder interviewHandlers{QStringLiteral("InterviewHandler"),
                                          QStringLiteral("InterviewHandlerObjectId"), {}, 2, 5};

// A role that a deleted subscriber hands over: the columns <prefix>ObjectId and
// <prefix>ObjectIdType of each holder.
struct Role {
    QString columnPrefix;
    int operation; // reported for every changed row
    QList<RoleHolder> holders;
};

// Gives every row that names the previous holder of the role the new holder and its
// type, and reports those rows. Without a new holder nothing changes.
db::ResultSet handOverRole(SqliteDatabase& database, const Role& role, const QVariant& previousId,
                           const QVariant& newId, const QVariant& newType);

} // namespace talvo::server
