/*
 * Turns the rows of a server procedure's result into changed-object records kept in the run's
 * context. readChangedRows copies each row's columns into optional fields. recordOf picks, by
 * operation, how the affected object is found, may replace a primary call handler by its owner,
 * and fills in the name and the link through getObjectName and generateHREF. analyzeChangedObjects
 * reads the run's changed items, adds a record for each row that names a change, and writes the
 * items back. Reads and look-ups run as Routine steps, so that one failing step is logged without
 * ending the whole pass.
 */
#include "objectcontrol/wizard/ChangedObjectAnalysis.h"

#include "common/error/ErrorHandler.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/ActionTexts.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

using namespace MarroTVC;

const QString analysisTag = QStringLiteral("[mdlGenericObject]analyzeChangedObjects");

std::optional<qint32> numberOf(const QVariant& value)
{
    // Null means none. Otherwise toInt gives the number, or 0 for a value that is not numeric.
    if (value.isNull())
        return std::nullopt;
    return value.toInt();
}

// The column of a row set's first row as text; empty when it has no row.
QString firstText(const db::Recordset& rows, const char* column)
{
    // A closed or empty row set gives empty text instead of reading a field past the end.
    if (rows.state() != db::ObjectState::Open || rows.eof())
        return {};
    return rows.fields().item(QLatin1String(column)).value().toString();
}

// Whether the operation's object is found through the row's id, and how.
enum class ObjectRule { RowObject, PromotableRowObject, ParentOfMenuEntry, ParentOfMessagingRule, None };

// Any operation not listed here gets None, so its record keeps only the operation and the table.
ObjectRule ruleOf(qint32 operation)
{
    switch (operation) {
    case operation_ChangeOwner:
    case operation_ChangeRecipient:
    case operation_ChangeSubExit:
    case operation_ChangeDirectoryHandlerExit:
        return ObjectRule::RowObject;
    case operation_ChangeAfterMessageAction:
        return ObjectRule::PromotableRowObject;
    case operation_ChangeDestinationCallerInput:
        return ObjectRule::ParentOfMenuEntry;
    case operation_ChangeDestinationAfterGreeting:
        return ObjectRule::ParentOfMessagingRule;
    default:
        return ObjectRule::None;
    }
}

} // namespace

QList<ChangedRow> readChangedRows(db::Recordset& result)
{
    QList<ChangedRow> rows;
    Routine routine(analysisTag, ErrorForm::Unbounded, Tracing::Untraced);
    routine.run([&] {
        // A closed result gives an empty list.
        if (result.state() != db::ObjectState::Open)
            return;
        // Each column is read in a step of its own, so a failing column stays Null, becomes none
        // in the row, and the following columns are still read.
        const auto column = [&](const char* name) {
            QVariant value;
            routine.step([&] { value = result.fields().item(QLatin1String(name)).value(); });
            return value;
        };
        bool readable = true;
        while (readable && !result.eof()) {
            ChangedRow row;
            row.operation = numberOf(column("nOperation"));
            row.table = numberOf(column("nTableId"));
            row.objectType = numberOf(column("nObjectType"));
            row.objectId = column("ObjectID").toString();
            rows.append(row);
            // The step's result ends the loop when moveNext fails, so the same row is not appended
            // again.
            readable = routine.step([&] { result.moveNext(); });
        }
    });
    return rows;
}

ChangedObjectAnalysis::ChangedObjectAnalysis(const db::Connection& source, QString sourceServer)
    : m_source(source), m_sourceServer(std::move(sourceServer))
{
}

std::optional<classChangedObjects> ChangedObjectAnalysis::recordOf(const ChangedRow& row) const
{
    // Checked before any Routine exists, so these rows cost no logging.
    if (!row.operation || *row.operation == operation_PrintInfo)
        return std::nullopt;
    Routine routine(analysisTag, ErrorForm::Unbounded, Tracing::Untraced);
    classChangedObjects record;
    routine.run([&] {
        record.nOperation = *row.operation;
        const auto logMissing = [&](const char* column) {
            routine.log().log(QStringLiteral("The changed row has no ") + QLatin1String(column), LogLevel::Error,
                              routine.tag());
        };
        // A missing table is logged, and the record is still built with its default table.
        if (row.table)
            record.nTable = *row.table;
        else
            logMissing("nTableId");

        const ObjectRule rule = ruleOf(record.nOperation);
        // Leaving the lambda early still returns the record, with its operation and table set.
        if (rule == ObjectRule::None)
            return;
        if (rule == ObjectRule::RowObject || rule == ObjectRule::PromotableRowObject) {
            if (row.objectType)
                record.nObjectType = *row.objectType;
            else
                logMissing("nObjectType");
            // Copied even when empty. The empty-id check below applies only to rules other than
            // RowObject.
            record.strObjectId = row.objectId;
        } else {
            // These rows hold a menu entry's or messaging rule's id, and the record names the call
            // handler that holds it.
            const enumTables holder = rule == ObjectRule::ParentOfMenuEntry ? table_MenuEntry : table_MessagingRule;
            // If the look-up fails the id stays empty, while the type is still set to call handler
            // below.
            routine.step([&] { record.strObjectId = getParentObjectID(holder, row.objectId, m_source).objectId; });
            record.nObjectType = objecttypeCallHandler;
        }
        // Only records that can stand for a primary call handler are checked. A
        // PromotableRowObject of another type is never looked up.
        if (rule != ObjectRule::RowObject) {
            bool primary = false;
            if (record.nObjectType == objecttypeCallHandler)
                routine.step([&] { primary = isPrimaryCallHandler(record.strObjectId, m_source); });
            if (primary)
                promoteToOwner(record);
            // Without an id there is nothing to name or link, so the name and URL stay empty.
            if (record.strObjectId.isEmpty())
                return;
        }
        record.strName = getObjectName(record.nObjectType, record.strObjectId);
        // For a promoted handler this is the owner's page, for example SubsFrame.asp for a
        // subscriber.
        record.strURL = generateHREF(record.strName, record.strObjectId, m_sourceServer, record.nObjectType);
    });
    return record;
}

void ChangedObjectAnalysis::promoteToOwner(classChangedObjects& record) const
{
    // The owner is found through the call handler table, and the flag decides between a subscriber
    // template and a subscriber.
    const ParentObject owner = getParentObjectID(table_CallHandler, record.strObjectId, m_source);
    record.strObjectId = owner.objectId;
    record.nObjectType = owner.isSubscriberTemplate ? objecttypeSubscriberTemplate : objecttypeSubscriber;
}

QString ChangedObjectAnalysis::getObjectName(qint32 objectType, const QString& objectId) const
{
    Routine routine(QStringLiteral("[mdlGenericObject]getObjectName"), ErrorForm::Unbounded);
    QString name;
    // A menu entry or messaging rule is named by the TextName of the call handler that holds it.
    const auto handlerName = [&](enumTables holder) {
        const QString parent = getParentObjectID(holder, objectId, m_source).objectId;
        return firstText(getCallHandler(parent, m_source), "TextName");
    };
    routine.run([&] {
        // All look-ups share one step, so a failure leaves the name empty.
        routine.step([&] {
            switch (objectType) {
            case objecttypeSubscriber:
                name = firstText(getSubscriber(objectId, m_source), "DisplayName");
                break;
            case objecttypePublicDistributionList:
                name = firstText(getDistributionList(objectId, m_source), "DisplayName");
                break;
            case objecttypeCallHandler:
                name = firstText(getCallHandler(objectId, m_source), "TextName");
                break;
            case objecttypeInterviewHandler:
                name = firstText(getInterviewHandler(objectId, m_source), "TextName");
                break;
            case objecttypeDirectoryHandler:
                name = firstText(getDirectoryHandler(objectId, m_source), "TextName");
                break;
            case objecttypeMENUENTRY:
                name = handlerName(table_MenuEntry);
                break;
            case objecttypeMESSAGINGRULE:
                name = handlerName(table_MessagingRule);
                break;
            case objecttypeSubscriberTemplate: {
                db::Recordset rows;
                rows.open(QStringLiteral(
                              "SELECT TextName From vw_SubscriberTemplate WHERE SubscriberTemplateObjectId = ?"),
                          m_source, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {objectId});
                name = firstText(rows, "TextName");
                break;
            }
            // Any other type gets an empty name.
            default:
                break;
            }
        });
    });
    return name;
}

void analyzeChangedObjects(WizardRun& run, db::Recordset& result)
{
    Routine routine(analysisTag, ErrorForm::Unbounded);
    const QList<ChangedRow> rows = readChangedRows(result);
    // A run without items starts from an empty set.
    ChangedItems items = run.context.value(WizardKeys::Changed_Items);
    const ChangedObjectAnalysis analysis(run.sourceConnection, run.context.value(WizardKeys::SourceSystem));
    for (const ChangedRow& row : rows)
        if (const std::optional<classChangedObjects> record = analysis.recordOf(row))
            items.add(*record);
    // items is a copy, so it must be written back for the additions to reach the run.
    run.context.set(WizardKeys::Changed_Items, items);
}

} // namespace talvo::objectcontrol
