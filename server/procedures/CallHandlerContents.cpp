/*
 * Copies and deletes the rows that belong to a call handler through ParentObjectId. Copying covers
 * MenuEntry, MessagingRule and ContactRule; deleting also covers DtmfAccessId and then the
 * CallHandler row itself.
 */
#include "server/procedures/CallHandlerContents.h"

#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/RowWrites.h"

#include <QStringList>

namespace talvo::server {
namespace {

const QString parentColumn = QStringLiteral("ParentObjectId");

// The tables whose rows belong to a call handler through their ParentObjectId.
const QStringList contentTables = {QStringLiteral("MenuEntry"), QStringLiteral("MessagingRule"),
                                   QStringLiteral("ContactRule")};

} // namespace

void copyCallHandlerContents(SqliteDatabase& database, const QVariant& from, const QVariant& to)
{
    // Each table's rows whose ParentObjectId is `from` are copied with ParentObjectId replaced by
    // `to`.
    for (const QString& table : contentTables)
        copyRows(database, table, {parentColumn, from}, {{parentColumn, to}});
}

void deleteCallHandler(SqliteDatabase& database, const QVariant& callHandlerId)
{
    // DtmfAccessId is deleted but never copied, so a copied handler gets no extensions; the
    // CallHandler row goes only after everything that points to it.
    for (const QString& table : contentTables + QStringList{QStringLiteral("DtmfAccessId")})
        database.execute(QStringLiteral("DELETE FROM %1 WHERE ParentObjectId = ?").arg(table), {callHandlerId});
    database.execute(QStringLiteral("DELETE FROM CallHandler WHERE CallHandlerObjectId = ?"), {callHandlerId});
}

} // namespace talvo::server
