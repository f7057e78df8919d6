/*
 * Reads and writes the Talvo database for the move and delete wizards. It opens a connection to a
 * server's TalvoDb, runs look-ups of subscribers, handlers, lists, locations and stream files, and
 * a few updates and deletes. Most public functions run inside a Routine whose handler logs
 * failures, so they return a closed row set, empty text or false rather than raising.
 * isPrimaryCallHandler, removeGlobalSubscriberRows, addBraces and stripBraces raise instead. Keys
 * are bound as parameters; only a StreamFileTable's view and column names are placed in the
 * statement text.
 */
#include "objectcontrol/interface/mdlTVCDatabase.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "platform/database/ConnectionString.h"
#include "platform/database/DataTypes.h"

#include <QStringList>

#include <optional>

namespace talvo::objectcontrol {
namespace {

using MarroTVC::enumObjectType;

// The server name is appended as the Data Source value, quoted by quotedConnectionValue; the login
// uses integrated Windows security.
const QString connectionPrefix = QStringLiteral(
    "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=TalvoDb;Data Source=");

// String-table numbers of the texts syncProblem returns for each kind of failed sync.
constexpr int syncError = 1310;
constexpr int syncTimedOut = 1311;
constexpr int syncTicketMissing = 1312;
constexpr int syncUnreadable = 1313;

// The numbers a failure of the control's own checks carries.
constexpr int invalidArgument = 5;
constexpr int invalidUseOfNull = 94;

QString tagOf(const char* routineName)
{
    return QStringLiteral("[mdlTVCDatabase]") + QLatin1String(routineName);
}

QString connectionStringFor(const QString& serverName)
{
    // Quoting keeps a name with separators from adding settings to the connection string.
    return connectionPrefix + db::quotedConnectionValue(serverName);
}

db::Recordset openRows(const QString& sql, const QString& key, const db::Connection& conn)
{
    db::Recordset rows;
    // A forward-only, read-only cursor with the key bound as the single "?" parameter.
    rows.open(sql, conn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {key});
    return rows;
}

// How a read of the first row treats a result without rows.
enum class NoRow {
    Empty, // nothing to read: the empty text
    Failure // the read fails and is logged as any failure is
};

// The column of the statement's first row as text (empty for Null). Runs inside the
// routine, whose handler logs what fails.
QString firstValue(Routine& routine, const QString& sql, const QString& key, const QString& column,
                   const db::Connection& conn, NoRow noRow)
{
    QString value;
    db::Recordset rows;
    // When the open fails, the routine has logged it and the empty text is returned.
    if (!routine.step([&] { rows = openRows(sql, key, conn); }))
        return value;
    // With NoRow::Failure and no rows, the field read below fails inside the step, so the miss is
    // logged and the result stays empty.
    if (noRow == NoRow::Empty && rows.eof())
        return value;
    routine.step([&] { value = rows.fields().item(column).value().toString(); });
    return value;
}

// A look-up that returns its row set: closed when the query failed.
db::Recordset lookUpRows(const char* routineName, ErrorForm form, Tracing tracing, const QString& sql,
                         const QString& key, const db::Connection& conn)
{
    Routine routine(tagOf(routineName), form, tracing);
    db::Recordset rows;
    // A failed open leaves the default row set, which the comment above calls closed.
    routine.run([&] { routine.step([&] { rows = openRows(sql, key, conn); }); });
    return rows;
}

// A look-up that returns one column of the first row.
QString lookUpValue(const char* routineName, const QString& sql, const QString& key, const QString& column,
                    const db::Connection& conn, NoRow noRow)
{
    // Every single-value look-up uses the Bounded form.
    Routine routine(tagOf(routineName), ErrorForm::Bounded);
    QString value;
    routine.run([&] { value = firstValue(routine, sql, key, column, conn, noRow); });
    return value;
}

QString ownerOfCallHandler(Routine& routine, const QString& callHandlerObjectId, const db::Connection& conn)
{
    return firstValue(routine,
                      QStringLiteral("SELECT AdministratorObjectId FROM vw_CallHandler WHERE CallHandlerObjectId = ?"),
                      callHandlerObjectId, QStringLiteral("AdministratorObjectId"), conn, NoRow::Failure);
}

// A call handler without an owner belongs to a subscriber template.
ParentObject parentOfCallHandler(Routine& routine, const QString& callHandlerObjectId, const db::Connection& conn)
{
    const QString owner = ownerOfCallHandler(routine, callHandlerObjectId, conn);
    // A non-empty owner is the parent and is marked as not a subscriber template.
    if (!owner.isEmpty())
        return {owner, false};
    const QString subscriberTemplate =
        firstValue(routine,
                   QStringLiteral(
                       "Select SubscriberTemplateObjectId FROM vw_SubscriberTemplate WHERE CallHandlerObjectId = ?"),
                   callHandlerObjectId, QStringLiteral("SubscriberTemplateObjectId"), conn, NoRow::Empty);
    if (subscriberTemplate.isEmpty())
        return {};
    return {subscriberTemplate, true};
}

bool isStandardAlias(const QString& alias)
{
    static const QStringList standardAliases{QStringLiteral("directorybylastname"), QStringLiteral("operatorch"),
                                             QStringLiteral("goodbyech"), QStringLiteral("openinggreetingch")};
    // Compared in lower case, so "OperatorCH" counts as standard.
    return standardAliases.contains(alias.toLower());
}

QString aliasLookUpStatement(enumObjectType objectType)
{
    switch (objectType) {
    case MarroTVC::objecttypeCallHandler:
        return QStringLiteral("SELECT CallHandlerObjectId As ObjectId FROM vw_CallHandler WHERE Alias = ?");
    case MarroTVC::objecttypeInterviewHandler:
        return QStringLiteral("SELECT InterviewHandlerObjectId As ObjectId FROM vw_InterviewHandler WHERE Alias = ?");
    case MarroTVC::objecttypeDirectoryHandler:
        return QStringLiteral("SELECT NameLookupHandlerObjectId As ObjectId FROM vw_NameLookupHandler WHERE Alias = ?");
    // Other types get the empty statement, which makes findObjectIdByAlias return an empty id
    // without querying.
    default:
        return {};
    }
}

QString dialingDomainStatement(enumObjectType objectType)
{
    switch (objectType) {
    case MarroTVC::objecttypeSubscriber:
        return QStringLiteral(
            "SELECT vw_Location.DialingDomainName, vw_Location.LocationObjectId, vw_Subscriber.SubscriberObjectId  "
            "FROM vw_Location INNER JOIN vw_Subscriber ON vw_Subscriber.LocationObjectID=vw_Location.LocationObjectID  "
            "WHERE vw_Subscriber.SubscriberObjectId = ?");
    case MarroTVC::objecttypeCallHandler:
        return QStringLiteral(
            "SELECT vw_Location.DialingDomainName, vw_Location.LocationObjectId, vw_CallHandler.CallHandlerObjectId  "
            "FROM vw_Location INNER JOIN vw_CallHandler ON "
            "vw_CallHandler.LocationObjectID=vw_Location.LocationObjectID  "
            "WHERE vw_CallHandler.CallHandlerObjectId = ?");
    case MarroTVC::objecttypeInterviewHandler:
        return QStringLiteral("SELECT vw_Location.DialingDomainName, vw_Location.LocationObjectId, "
                              "vw_InterviewHandler.InterviewHandlerObjectId  "
                              "FROM vw_Location INNER JOIN vw_InterviewHandler ON "
                              "vw_InterviewHandler.LocationObjectID=vw_Location.LocationObjectID  "
                              "WHERE vw_InterviewHandler.InterviewHandlerObjectId = ?");
    case MarroTVC::objecttypeDirectoryHandler:
        return QStringLiteral("SELECT vw_Location.DialingDomainName, vw_Location.LocationObjectId, "
                              "vw_NameLookupHandler.NameLookupHandlerObjectId  "
                              "FROM vw_Location INNER JOIN vw_NameLookupHandler ON "
                              "vw_NameLookupHandler.LocationObjectID=vw_Location.LocationObjectID  "
                              "WHERE vw_NameLookupHandler.NameLookupHandlerObjectId = ?");
    // Other types get the empty statement, so getDialingDomainName returns the empty text without
    // querying.
    default:
        return {};
    }
}

// The line of an open that failed because the server cannot be reached or refused the
// login; none for any other failure.
std::optional<QString> openFailureLine(const Failure& failure, const QString& serverName)
{
    // Only these two error numbers get a line; any other failure gets none.
    if (failure.number() == db::ErrorNumber::Fail)
        return QStringLiteral("Error: SQL Server does not exist or access denied.  Server = ") + serverName;
    if (failure.number() == db::ErrorNumber::LoginRefused)
        return QStringLiteral("Error: Login failed to Server = %1 [%2]").arg(serverName, failure.description());
    return std::nullopt;
}

void raiseForEmptyId(const QString& id)
{
    // Raises error 5 for an empty id, outside any Routine.
    if (id.isEmpty())
        raiseFailure(invalidArgument, QStringLiteral("Invalid procedure call or argument"));
}

} // namespace

bool openTalvoDB(db::Connection& conn, const QString& serverName)
{
    const QString tag = tagOf("openTalvoDB");
    Routine routine(tag, ErrorForm::BoundedWithStep);
    // The handler returns whether it wrote a line, so other failures are left to the routine's
    // usual handling.
    routine.setSpecialHandler([&](const Failure& failure) {
        const std::optional<QString> line = openFailureLine(failure, serverName);
        if (line)
            routine.log().log(*line, LogLevel::Error, tag);
        return line.has_value();
    });

    bool opened = false;
    routine.run([&] {
        // An open connection is closed first; if the close fails, no open is tried and the result
        // stays false.
        if (conn.state() != db::ObjectState::Closed && !routine.step([&] { conn.close(); }, 2))
            return;
        // True only when the open step completed without failure.
        opened = routine.step([&] { conn.open(connectionStringFor(serverName)); }, 4);
    });
    return opened;
}

db::Recordset getSubscriber(const QString& subscriberObjectId, const db::Connection& conn)
{
    // An empty id returns a default row set without querying.
    if (subscriberObjectId.isEmpty())
        return {};
    return lookUpRows("getSubscriber", ErrorForm::Unbounded, Tracing::Traced,
                      QStringLiteral("SELECT * FROM vw_Subscriber WHERE SubscriberObjectId = ?"), subscriberObjectId,
                      conn);
}

db::Recordset getSubscriberByDirectoryId(const QString& directoryId, const db::Connection& conn, bool global)
{
    // The global flag picks vw_Subscriber_Global over vw_Subscriber.
    return lookUpRows("getSubscriberByDirectoryId", ErrorForm::Unbounded, Tracing::Untraced,
                      global ? QStringLiteral("SELECT * FROM vw_Subscriber_Global WHERE DirectoryId = ?")
                             : QStringLiteral("SELECT * FROM vw_Subscriber WHERE DirectoryId = ?"),
                      directoryId, conn);
}

db::Recordset getDistributionListByDirectoryId(const QString& directoryId, const db::Connection& conn)
{
    return lookUpRows("getDistributionListByDirectoryId", ErrorForm::Bounded, Tracing::Traced,
                      QStringLiteral("SELECT * FROM vw_DistributionList WHERE DirectoryId = ?"), directoryId, conn);
}

db::Recordset getGlobalSubscriber(const QString& directoryId, const db::Connection& conn)
{
    return lookUpRows("getGlobalSubscriber", ErrorForm::Bounded, Tracing::Traced,
                      QStringLiteral("SELECT * FROM vw_Subscriber_Global WHERE DirectoryId = ?"), directoryId, conn);
}

db::Recordset getCallHandler(const QString& callHandlerObjectId, const db::Connection& conn)
{
    return lookUpRows("getCallHandler", ErrorForm::Unbounded, Tracing::Traced,
                      QStringLiteral("SELECT * FROM vw_CallHandler WHERE CallHandlerObjectId = ?"), callHandlerObjectId,
                      conn);
}

db::Recordset getInterviewHandler(const QString& interviewHandlerObjectId, const db::Connection& conn)
{
    return lookUpRows("getInterviewHandler", ErrorForm::Unbounded, Tracing::Traced,
                      QStringLiteral("SELECT * FROM vw_InterviewHandler WHERE InterviewHandlerObjectId = ?"),
                      interviewHandlerObjectId, conn);
}

db::Recordset getDistributionList(const QString& listObjectId, const db::Connection& conn)
{
    return lookUpRows("getDistributionList", ErrorForm::Unbounded, Tracing::Traced,
                      QStringLiteral("SELECT * FROM vw_DistributionList WHERE SystemDListObjectID  = ?"), listObjectId,
                      conn);
}

db::Recordset getDirectoryHandler(const QString& directoryHandlerObjectId, const db::Connection& conn)
{
    return lookUpRows("getDirectoryHandler", ErrorForm::Unbounded, Tracing::Traced,
                      QStringLiteral("SELECT * FROM vw_NameLookupHandler WHERE NameLookupHandlerObjectID  = ?"),
                      directoryHandlerObjectId, conn);
}

db::Recordset getObjectRow(qint32 objectType, const QString& objectId, const db::Connection& conn)
{
    switch (objectType) {
    case MarroTVC::objecttypeSubscriber:
        return getSubscriber(objectId, conn);
    case MarroTVC::objecttypeCallHandler:
        return getCallHandler(objectId, conn);
    case MarroTVC::objecttypeInterviewHandler:
        return getInterviewHandler(objectId, conn);
    case MarroTVC::objecttypeDirectoryHandler:
        return getDirectoryHandler(objectId, conn);
    // Other types, such as distribution lists, get a default row set without a query.
    default:
        return {};
    }
}

db::Recordset getGlobalLocationObject(const QString& locationObjectId, const db::Connection& conn)
{
    return lookUpRows("getGlobalLocationObject", ErrorForm::Bounded, Tracing::Traced,
                      QStringLiteral("SELECT * FROM vw_Location_Global WHERE LocationObjectId = ?"), locationObjectId,
                      conn);
}

QString getSubscribersDirectoryId(const QString& subscriberObjectId, const db::Connection& conn, bool global)
{
    return lookUpValue("getSubscribersDirectoryId",
                       global
                           ? QStringLiteral("SELECT DirectoryId FROM vw_Subscriber_Global WHERE SubscriberObjectId = ?")
                           : QStringLiteral("SELECT DirectoryId FROM vw_Subscriber WHERE SubscriberObjectId = ?"),
                       subscriberObjectId, QStringLiteral("DirectoryId"), conn, NoRow::Empty);
}

QString getDistributionListsDirectoryId(const QString& listObjectId, const db::Connection& conn)
{
    return lookUpValue("getDistributionListsDirectoryId",
                       QStringLiteral("SELECT DirectoryId FROM vw_DistributionList WHERE SystemDlistObjectId = ?"),
                       listObjectId, QStringLiteral("DirectoryId"), conn, NoRow::Failure);
}

bool isPrimaryCallHandler(const QString& callHandlerObjectId, const db::Connection& conn)
{
    if (callHandlerObjectId.isEmpty())
        return false;
    // Runs outside any Routine, so a failed open reaches the caller.
    const db::Recordset rows =
        openRows(QStringLiteral("SELECT isPrimary FROM vw_CallHandler WHERE CallHandlerObjectId = ?"),
                 callHandlerObjectId, conn);
    // An id that matches no call handler is not primary.
    if (rows.eof())
        return false;
    const QVariant isPrimary = rows.fields().item(QStringLiteral("isPrimary")).value();
    // A Null isPrimary raises error 94 instead of being read as false.
    if (isPrimary.isNull())
        raiseFailure(invalidUseOfNull, QStringLiteral("Invalid use of Null"));
    return isPrimary.toBool();
}

ParentObject getParentObjectID(MarroTVC::enumTables table, const QString& objectId, const db::Connection& conn)
{
    // A failed read is logged and leaves the parent as far as it was filled.
    Routine routine(tagOf("getParentObjectID"), ErrorForm::Unbounded, Tracing::Untraced);
    ParentObject parent;
    routine.run([&] {
        switch (table) {
        case MarroTVC::table_MenuEntry:
            parent.objectId =
                firstValue(routine,
                           QStringLiteral("SELECT ParentObjectId FROM vw_MenuEntry WHERE MenuEntryObjectId = ?"),
                           objectId, QStringLiteral("ParentObjectId"), conn, NoRow::Failure);
            break;
        case MarroTVC::table_MessagingRule:
            parent.objectId =
                firstValue(routine,
                           QStringLiteral(
                               "SELECT ParentObjectId FROM vw_MessagingRule WHERE MessagingRuleObjectId = ?"),
                           objectId, QStringLiteral("ParentObjectId"), conn, NoRow::Failure);
            break;
        case MarroTVC::table_CallHandler:
            parent = parentOfCallHandler(routine, objectId, conn);
            break;
        // Any other table gives the default ParentObject.
        default:
            break;
        }
    });
    return parent;
}

bool isNonStandardObject(const QString& objectId, enumObjectType objectType, const db::Connection& source,
                         QString& destinationObjectId, const db::Connection& destination)
{
    Routine routine(tagOf("isNonStandardObject"), ErrorForm::Bounded, Tracing::Untraced);
    // Starts as true, and only one path sets it to false.
    bool nonStandard = true;
    routine.run([&] {
        db::Recordset row;
        if (objectType == MarroTVC::objecttypeCallHandler)
            row = getCallHandler(objectId, source);
        else if (objectType == MarroTVC::objecttypeDirectoryHandler)
            row = getDirectoryHandler(objectId, source);
        else
            return;
        QString alias;
        if (!routine.step([&] { alias = row.fields().item(QStringLiteral("Alias")).value().toString(); })
            || !isStandardAlias(alias))
            return;
        // The destination's object with the same alias; it may be empty when the destination has
        // none, even though the result is false.
        destinationObjectId = findObjectIdByAlias(alias, objectType, destination);
        nonStandard = false;
    });
    return nonStandard;
}

QString findObjectIdByAlias(const QString& alias, enumObjectType objectType, const db::Connection& conn)
{
    const QString statement = aliasLookUpStatement(objectType);
    if (statement.isEmpty())
        return {};
    Routine routine(tagOf("findObjectIdByAlias"), ErrorForm::Bounded, Tracing::Untraced);
    QString objectId;
    routine.run(
        [&] { objectId = firstValue(routine, statement, alias, QStringLiteral("ObjectId"), conn, NoRow::Empty); });
    return objectId;
}

QString constructRemoteAddress(const QString& address, const QString& locationObjectId, const db::Connection& conn)
{
    Routine routine(tagOf("constructRemoteAddress"), ErrorForm::Bounded);
    QString remoteAddress;
    routine.run([&] {
        const db::Recordset location = getGlobalLocationObject(locationObjectId, conn);
        routine.step([&] {
            // An unknown location leaves the address empty.
            if (location.eof())
                return;
            const QString extension = location.fields().item(QStringLiteral("DtmfAccessId")).value().toString();
            // Keeps everything after the first "_"; e.g. "12_4567" with DtmfAccessId "88" gives
            // "AMIS:88_4567", and an address without "_" is kept whole.
            const QString remoteMailbox = address.mid(address.indexOf(QLatin1Char('_')) + 1);
            remoteAddress = QStringLiteral("AMIS:") + extension + QLatin1Char('_') + remoteMailbox;
        });
    });
    return remoteAddress;
}

QString getSchemaVersion(const db::Connection& conn)
{
    Routine routine(tagOf("getSchemaVersion"), ErrorForm::BoundedWithStep, Tracing::Untraced);
    QString version;
    routine.run([&] {
        db::Recordset rows;
        if (!routine.step(
                [&] { rows.open(QStringLiteral("SELECT SchemaMajorVersion, SchemaMinorVersion FROM Servers"), conn); },
                1))
            return;
        routine.step(
            [&] {
                // An empty Servers table gives the empty version.
                if (rows.eof())
                    return;
                const db::Fields fields = rows.fields();
                // Each part is zero-padded to three digits, e.g. major 4 and minor 12 give
                // "004.012".
                version =
                    QStringLiteral("%1.%2")
                        .arg(fields.item(QStringLiteral("SchemaMajorVersion")).value().toInt(), 3, 10, QLatin1Char('0'))
                        .arg(fields.item(QStringLiteral("SchemaMinorVersion")).value().toInt(), 3, 10,
                             QLatin1Char('0'));
            },
            3);
    });
    return version;
}

QString getStreamFile(const StreamFileTable& table, const QString& keyValue, const db::Connection& conn)
{
    // NoRow::Failure: a key with no row is logged and gives the empty path.
    return lookUpValue("getStreamFile",
                       QStringLiteral("SELECT StreamPath FROM %1 WHERE %2 = ?").arg(table.view(), table.keyColumn()),
                       keyValue, QStringLiteral("StreamPath"), conn, NoRow::Failure);
}

bool setStreamFile(const StreamFileTable& table, const QString& keyValue, const QString& streamPath,
                   db::Connection& conn)
{
    Routine routine(tagOf("setStreamFile"), ErrorForm::Unbounded);
    bool written = false;
    routine.run([&] {
        // True when the statement ran without failure, even if no row matched the key.
        written = routine.step([&] {
            conn.execute(QStringLiteral("UPDATE %1 SET StreamPath = ? WHERE %2 = ?")
                             .arg(table.view(), table.keyColumn()),
                         {streamPath, keyValue});
        });
    });
    return written;
}

QString getDialingDomainName(const QString& objectId, enumObjectType objectType, const db::Connection& conn)
{
    const QString statement = dialingDomainStatement(objectType);
    if (statement.isEmpty())
        return {};
    return lookUpValue("getDialingDomainName", statement, objectId, QStringLiteral("DialingDomainName"), conn,
                       NoRow::Failure);
}

// Has no transaction or handler of its own: a failure of either delete reaches the caller.
void removeGlobalSubscriberRows(const QString& subscriberObjectId, db::Connection& conn)
{
    conn.execute(QStringLiteral("DELETE GlobalSubscriber FROM GlobalSubscriber WHERE SubscriberObjectId = ?"),
                 {subscriberObjectId});
    conn.execute(QStringLiteral("DELETE DtmfAccessId FROM DtmfAccessId WHERE ParentObjectId = ?"),
                 {subscriberObjectId});
}

bool deleteGlobalSubscriberData(const QString& subscriberObjectId, db::Connection& conn)
{
    Routine routine(tagOf("deleteGlobalSubscriberData"), ErrorForm::Bounded);
    bool deleted = false;
    routine.run([&] {
        deleted = routine.step([&] {
            // Both deletes commit together or are rolled back together.
            conn.beginTrans();
            try {
                removeGlobalSubscriberRows(subscriberObjectId, conn);
                conn.commitTrans();
            } catch (...) {
                conn.rollbackTrans();
                // Rethrown after the rollback so the step sees the failure and returns false.
                throw;
            }
        });
    });
    return deleted;
}

QString addBraces(const QString& id)
{
    raiseForEmptyId(id);
    // E.g. "abc" gives "{abc}", "abc}" gives "{abc}" and "{abc}" stays as it is.
    QString braced = id.startsWith(QLatin1Char('{')) ? id : QLatin1Char('{') + id;
    if (!id.endsWith(QLatin1Char('}')))
        braced += QLatin1Char('}');
    return braced;
}

QString stripBraces(const QString& id)
{
    raiseForEmptyId(id);
    QString bare = id.startsWith(QLatin1Char('{')) ? id.mid(1) : id;
    // A lone "{" leaves nothing and raises, while a lone "}" passes this check and returns the
    // empty text after the chop.
    raiseForEmptyId(bare);
    if (bare.endsWith(QLatin1Char('}')))
        bare.chop(1);
    return bare;
}

DirSyncOutcome waitforDirSync(const QString& ticket, const db::Connection& conn)
{
    return waitForDirectorySync(ticket, conn, tagOf("waitforDirSync"), Tracing::Traced);
}

QString syncProblem(const DirSyncOutcome& outcome)
{
    switch (outcome.status) {
    case DirSyncOutcome::Status::Done:
        return {};
    case DirSyncOutcome::Status::SyncFailed:
        // E.g. result 7 with text "x" gives the table text followed by "7 x"; without text only
        // the number is appended.
        return myLoadString(syncError) + QString::number(outcome.result)
               + (outcome.resultString.isEmpty() ? QString() : QStringLiteral(" ") + outcome.resultString);
    case DirSyncOutcome::Status::TimedOut:
        return myLoadString(syncTimedOut);
    case DirSyncOutcome::Status::NotFound:
        return myLoadString(syncTicketMissing);
    case DirSyncOutcome::Status::ReadFailed:
        return myLoadString(syncUnreadable) + outcome.resultString;
    }
    // Reached only for a status value outside the enumeration, which also gives the empty text.
    return {};
}

} // namespace talvo::objectcontrol
