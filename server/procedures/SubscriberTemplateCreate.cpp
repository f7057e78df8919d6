/*
 * Implements and registers csp_SubscriberTemplateCreate, which makes a new subscriber template by
 * copying a source template found by alias. It refuses a taken alias and finds the source and its
 * call handler. It then copies the handler and its contents under a new GUID, copies the template
 * row pointing at that handler, and copies notification settings with the new template as parent.
 * All copies go through copyRows, so columns no change names keep the source's values.
 */
#include "platform/database/Guid.h"
#include "server/embedded/CommandError.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/CallHandlerContents.h"
#include "server/procedures/NotificationTables.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/RowLookup.h"
#include "server/procedures/RowWrites.h"

namespace talvo::server {
namespace {

// The parent column that every notification table copied below shares.
const QString parentColumn = QStringLiteral("ParentObjectId");

struct SourceTemplate {
    QVariant id;
    QVariant callHandlerId;
};

SourceTemplate sourceTemplate(SqliteDatabase& database, const QVariant& alias)
{
    // The LEFT JOIN keeps a template whose handler id is Null or names no CallHandler row. That
    // case then gets its own error below instead of the not-found text.
    const QList<QVariant> row = requireRow(
        database,
        QStringLiteral("SELECT t.SubscriberTemplateObjectId, c.CallHandlerObjectId FROM SubscriberTemplate t "
                       "LEFT JOIN CallHandler c ON c.CallHandlerObjectId = t.CallHandlerObjectId WHERE t.Alias = ?"),
        {alias}, QStringLiteral("There is no subscriber template '%1'.").arg(alias.toString()));
    if (row[1].isNull())
        raiseCommandError(QStringLiteral("The subscriber template '%1' has no call handler.").arg(alias.toString()));
    return {row[0], row[1]};
}

// A copy of the source template's call handler that belongs to no one, with the
// handler's caller-input keys, greetings and contact rules.
void addCallHandler(SqliteDatabase& database, const QVariant& sourceId, const QVariant& newId, const QVariant& alias)
{
    // Selecting on the key copies only the source handler. The new id replaces the key, and both
    // name columns take the new template's alias.
    copyRows(database, QStringLiteral("CallHandler"), {QStringLiteral("CallHandlerObjectId"), sourceId},
             {{QStringLiteral("CallHandlerObjectId"), newId},
              {QStringLiteral("Alias"), alias},
              {QStringLiteral("TextName"), alias},
              {QStringLiteral("AdministratorObjectId"), QVariant()},
              {QStringLiteral("AdministratorObjectIdType"), QVariant()}});
    copyCallHandlerContents(database, sourceId, newId);
}

// The source template's notification settings. A template always gets the indicator
// "MWI-1", even from a source without one.
void addNotifications(SqliteDatabase& database, const QVariant& sourceId, const QVariant& newId)
{
    for (const QString& table : notificationTables)
        copyRows(database, table, {parentColumn, sourceId}, {{parentColumn, newId}});
    // The id is bound twice: once as the inserted parent and once in the existence check. When the
    // copies above already gave the new template any NotificationMwi row, nothing is inserted.
    database.execute(QStringLiteral("INSERT INTO NotificationMwi (ParentObjectId, Alias) SELECT ?, 'MWI-1' "
                                    "WHERE NOT EXISTS (SELECT 1 FROM NotificationMwi WHERE ParentObjectId = ?)"),
                     {newId, newId});
}

// Creates a subscriber template as a copy of another, with a call handler of its own,
// and answers its id. The copy makes new subscribers members of no list.
db::ResultSet createSubscriberTemplate(ProcedureCall& call)
{
    SqliteDatabase& database = call.database();
    const QVariant alias = call.argument(QStringLiteral("@Alias"));
    // Checked before any copy, so a taken alias fails the call with nothing written.
    if (rowExists(database, QStringLiteral("SELECT 1 FROM SubscriberTemplate WHERE Alias = ?"), {alias}))
        raiseCommandError(
            QStringLiteral("A subscriber template with the alias '%1' exists already.").arg(alias.toString()));
    // When the caller leaves @templateAlias unset, it holds its declared default
    // "defaulttemplate".
    const SourceTemplate source = sourceTemplate(database, call.argument(QStringLiteral("@templateAlias")));

    // The handler is copied before the template row, so the template's CallHandlerObjectId names a
    // handler that already exists.
    const QString templateId = db::newGuidText();
    const QString callHandlerId = db::newGuidText();
    addCallHandler(database, source.callHandlerId, callHandlerId, alias);
    // Selecting on the source template's key copies exactly that row, with the new id, alias, name
    // and handler put in place of the source's.
    copyRows(database, QStringLiteral("SubscriberTemplate"), {QStringLiteral("SubscriberTemplateObjectId"), source.id},
             {{QStringLiteral("SubscriberTemplateObjectId"), templateId},
              {QStringLiteral("Alias"), alias},
              {QStringLiteral("TextName"), alias},
              {QStringLiteral("CallHandlerObjectId"), callHandlerId}});
    addNotifications(database, source.id, templateId);
    // The answer is a result set with one column, holding the new template's id as the table
    // stores it.
    return database.execute(QStringLiteral("SELECT SubscriberTemplateObjectId FROM SubscriberTemplate "
                                           "WHERE SubscriberTemplateObjectId = ?"),
                            {templateId});
}

// Registered when the library loads. @Alias has no default, so runProcedure refuses a call without
// it.
const ProcedureRegistration subscriberTemplateCreate{{
    QStringLiteral("csp_SubscriberTemplateCreate"),
    {
        {QStringLiteral("@Alias"), SqlType::nvarchar(64), std::nullopt},
        {QStringLiteral("@templateAlias"), SqlType::nvarchar(64), QVariant(QStringLiteral("defaulttemplate"))},
    },
    &createSubscriberTemplate,
}};

} // namespace
} // namespace talvo::server
