#pragma once

#include "common/database/DirectorySyncWait.h"
#include "objectcontrol/interface/MarroTVC.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"

#include <QString>

// The control's work on a server's TalvoDb: the source and destination connections, the
// look-ups of single objects, and the small reads and writes around a move or delete.
// Every value goes to the server as a bound parameter; failures are logged under
// "[mdlTVCDatabase]" and the routine's name.
namespace talvo::objectcontrol {

// Opens the connection to the server's TalvoDb with the process's own account, closing
// it first when it is open, so that every run starts on a fresh connection. True when
// it is open, warnings of the server included; an unreachable server or a refused login
// is logged and gives false.
bool openTalvoDB(db::Connection& conn, const QString& serverName);

// Look-ups of one object's row by its key. The row set is forward-only and read-only:
// on the row, at its end when no row has the key, or closed when the query failed (the
// failure is logged). The caller owns it.

// Closed, without a query, for an empty id.
db::Recordset getSubscriber(const QString& subscriberObjectId, const db::Connection& conn);
// global: among the subscribers of the whole dialing domain.
db::Recordset getSubscriberByDirectoryId(const QString& directoryId, const db::Connection& conn, bool global);
db::Recordset getDistributionListByDirectoryId(const QString& directoryId, const db::Connection& conn);
db::Recordset getGlobalSubscriber(const QString& directoryId, const db::Connection& conn);
db::Recordset getCallHandler(const QString& callHandlerObjectId, const db::Connection& conn);
db::Recordset getInterviewHandler(const QString& interviewHandlerObjectId, const db::Connection& conn);
db::Recordset getDistributionList(const QString& listObjectId, const db::Connection& conn);
db::Recordset getDirectoryHandler(const QString& directoryHandlerObjectId, const db::Connection& conn);
db::Recordset getGlobalLocationObject(const QString& locationObjectId, const db::Connection& conn);
// The row of a subscriber, call handler, interview handler or directory handler by its
// object id, through the look-up of its type; closed, without a query, for another type.
db::Recordset getObjectRow(qint32 objectType, const QString& objectId, const db::Connection& conn);

// The subscriber's directory id; empty when there is none.
QString getSubscribersDirectoryId(const QString& subscriberObjectId, const db::Connection& conn, bool global);
// The public list's directory id; empty, and the failed read logged, when there is none.
QString getDistributionListsDirectoryId(const QString& listObjectId, const db::Connection& conn);
// False for an empty id and for an unknown one. A failing query, or a row without a
// value, is raised to the caller.
bool isPrimaryCallHandler(const QString& callHandlerObjectId, const db::Connection& conn);

// Who an object is shown as in reports: the call handler that holds a menu entry or a
// messaging rule; the owner of a call handler, or the subscriber template whose handler
// it is. An empty id when there is none, and for the other tables.
struct ParentObject {
    QString objectId;
    bool isSubscriberTemplate = false;
};
ParentObject getParentObjectID(MarroTVC::enumTables table, const QString& objectId, const db::Connection& conn);

// Every server has its own call and directory handlers under a few fixed aliases; a
// setting that points at one of them on the source points at the destination's own.
// False for such a standard object, with destinationObjectId set to the destination's
// handler of that alias (empty when it has none); true for any other object, which is
// then the administrator's to decide, and destinationObjectId is left alone.
bool isNonStandardObject(const QString& objectId, MarroTVC::enumObjectType objectType, const db::Connection& source,
                         QString& destinationObjectId, const db::Connection& destination);
// The id of the call, interview or directory handler with the alias; empty when none.
QString findObjectIdByAlias(const QString& alias, MarroTVC::enumObjectType objectType, const db::Connection& conn);

// An AMIS subscriber's remote address at the location: "AMIS:", the location's
// extension, "_" and the part of the address after its first "_" (all of it when it has
// none). Empty when the location is not found.
QString constructRemoteAddress(const QString& address, const QString& locationObjectId, const db::Connection& conn);

// The database's schema version as "003.011"; empty when none is recorded.
QString getSchemaVersion(const db::Connection& conn);

// A view whose rows name a recorded file in their StreamPath, with its key column. Only
// these four exist, so no caller's text ever becomes a name in a statement.
class StreamFileTable {
public:
    static const StreamFileTable subscriber;
    static const StreamFileTable callHandler;
    static const StreamFileTable messagingRule;
    static const StreamFileTable personalList;

    const QString& view() const { return m_view; }
    const QString& keyColumn() const { return m_keyColumn; }

private:
    StreamFileTable(QString view, QString keyColumn) : m_view(std::move(view)), m_keyColumn(std::move(keyColumn)) {}

    QString m_view;
    QString m_keyColumn;
};

inline const StreamFileTable StreamFileTable::subscriber{QStringLiteral("vw_Subscriber"),
                                                         QStringLiteral("SubscriberObjectId")};
inline const StreamFileTable StreamFileTable::callHandler{QStringLiteral("vw_CallHandler"),
                                                          QStringLiteral("CallHandlerObjectId")};
inline const StreamFileTable StreamFileTable::messagingRule{QStringLiteral("vw_MessagingRule"),
                                                            QStringLiteral("MessagingRuleObjectId")};
inline const StreamFileTable StreamFileTable::personalList{QStringLiteral("vw_PersonalDlist"),
                                                           QStringLiteral("PersonalDlistObjectId")};

// The row's StreamPath; empty when it has none, or when the row is not found (logged).
QString getStreamFile(const StreamFileTable& table, const QString& keyValue, const db::Connection& conn);
// Writes the row's StreamPath; false, and the failure logged, when the update failed.
bool setStreamFile(const StreamFileTable& table, const QString& keyValue, const QString& streamPath,
                   db::Connection& conn);

// The dialing domain of the location the subscriber or handler belongs to; empty when
// it has none, and for other object types (no query then).
QString getDialingDomainName(const QString& objectId, MarroTVC::enumObjectType objectType, const db::Connection& conn);

// Removes the subscriber's row from GlobalSubscriber and its extensions from
// DtmfAccessId in one transaction: both go, or neither. False, and the failure logged,
// when they stay.
bool deleteGlobalSubscriberData(const QString& subscriberObjectId, db::Connection& conn);
// The same two deletions inside the caller's transaction; a failure is raised.
void removeGlobalSubscriberRows(const QString& subscriberObjectId, db::Connection& conn);

// An id in its braced form and without braces; an id already in that form is returned
// as it is. Only the first and last character are looked at. An empty id (and "{" for
// stripBraces) is raised to the caller.
QString addBraces(const QString& id);
QString stripBraces(const QString& id);

// Waits for the ticket handed to a procedure on the connection (waitForDirectorySync).
DirSyncOutcome waitforDirSync(const QString& ticket, const db::Connection& conn);

// How a directory synchronisation that did not end well ended, in words for the
// administrator ("there was no result in the time allowed; ..."); empty when it did.
QString syncProblem(const DirSyncOutcome& outcome);

} // namespace talvo::objectcontrol
