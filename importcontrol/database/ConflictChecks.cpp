/*
 * Answers whether an extension, or a pair of bridge values, is already taken on the import server.
 * verifyUniqueExtension reads the server's dialing domain and hands it to ExtensionCheck.
 * ExtensionCheck runs the six view searches from viewSearches(), then the extension table, each as
 * a numbered routine step that logs its table and dumps its rows. Each holder found goes through
 * append(), which can end the run early. Extension-table rows are resolved to their owner through
 * ownerStatement() and getObjectInfo(). The bridge check is a single query with both values bound.
 */
#include "importcontrol/database/ConflictChecks.h"

#include "common/database/DatabaseDumps.h"
#include "common/error/ErrorHandler.h"
#include "common/log/classLog.h"
#include "common/localize/Localize.h"
#include "importcontrol/database/ImportServerAccess.h"
#include "importcontrol/database/TalvoDbQueries.h"

#include <optional>

namespace talvo::importcontrol {
namespace {

// Tag for the extension check's log lines and row dumps.
const QString checkName = QStringLiteral("verifyUniqueExtension");
constexpr int anotherObjectText = 1040;
constexpr int locationObjectType = 9;

// The statements below answer the holder's name, then its location's dialing domain,
// home server and id.
enum Column { NameColumn = 0, DialingDomainColumn = 1, HomeServerColumn = 2, LocationColumn = 3 };

// A view of objects that carry their location, with the column that names them.
struct NamedView {
    QLatin1String view;
    QLatin1String nameColumn;
};

QString joinedWithLocation(const NamedView& named, QLatin1String keyColumn)
{
    // For callHandlers keyed on DtmfAccessId, %1 is vw_CallHandler, %2 is TextName and %3 is
    // DtmfAccessId. That gives "... WHERE vw_CallHandler.DtmfAccessId = ?", with the columns in
    // Column order.
    return QStringLiteral("SELECT %1.%2, vw_Location_Global.DialingDomainName, vw_Location_Global.HomeServer, "
                          "vw_Location_Global.LocationObjectId FROM %1 INNER JOIN vw_Location_Global ON "
                          "%1.LocationObjectId = vw_Location_Global.LocationObjectId WHERE %1.%3 = ?")
        .arg(named.view, named.nameColumn, keyColumn);
}

QString locationBy(QLatin1String keyColumn)
{
    // A location is its own location, so its view is queried alone. TextName fills the name
    // column, so the column order matches joinedWithLocation.
    return QStringLiteral("SELECT TextName, DialingDomainName, HomeServer, LocationObjectId FROM vw_Location_Global "
                          "WHERE %1 = ?")
        .arg(keyColumn);
}

const NamedView callHandlers{QLatin1String("vw_CallHandler"), QLatin1String("TextName")};
const NamedView interviewHandlers{QLatin1String("vw_InterviewHandler"), QLatin1String("TextName")};
const NamedView publicLists{QLatin1String("vw_DistributionList"), QLatin1String("DisplayName")};
const NamedView directoryHandlers{QLatin1String("vw_NameLookupHandler"), QLatin1String("TextName")};
const NamedView subscribers{QLatin1String("vw_Subscriber_Global"), QLatin1String("DisplayName")};

// One search of the check: the line it logs, its statement, and whether its rows count
// only within the server's dialing domain.
struct ViewSearch {
    QString tableLine;
    int lineLevel;
    QString lineTag;
    QString sql;
    bool byDialingDomain;
};

QList<ViewSearch> viewSearches()
{
    const QLatin1String extensionColumn("DtmfAccessId");
    // This order fixes the step numbers 1 to 6 that run() gives these searches. Only subscribers
    // and locations are filtered by dialing domain; the other four count wherever they are. The
    // call-handler search appends IsPrimary = 0 after the bound key, so primary handlers never
    // count here.
    return {
        {QStringLiteral("TABLE: vw_CallHandler"), LogLevel::VerInfo, checkName,
         joinedWithLocation(callHandlers, extensionColumn) + QStringLiteral(" AND IsPrimary = 0"), false},
        {QStringLiteral("TABLE: vw_InterviewHandler"), LogLevel::VerInfo, checkName,
         joinedWithLocation(interviewHandlers, extensionColumn), false},
        {QStringLiteral("TABLE: vw_DistributionList"), LogLevel::Info, {},
         joinedWithLocation(publicLists, extensionColumn), false},
        {QStringLiteral("TABLE: vw_NameLookupHandler"), LogLevel::Info, {},
         joinedWithLocation(directoryHandlers, extensionColumn), false},
        {QStringLiteral("TABLE: vw_Subscriber_Global"), LogLevel::Info, {},
         joinedWithLocation(subscribers, extensionColumn), true},
        {QStringLiteral("TABLE: vw_Location_Global"), LogLevel::Info, {}, locationBy(extensionColumn), true},
    };
}

// The statement that finds an extension's owner by its object type; empty for a type
// without one.
QString ownerStatement(int objectType)
{
    // Each type maps to the view whose id column holds the owner's id. Type 9 is answered from the
    // location view by its own id. Any type not listed gets an empty statement.
    switch (objectType) {
    case 1:
        return joinedWithLocation(subscribers, QLatin1String("SubscriberObjectId"));
    case 2:
        return joinedWithLocation(publicLists, QLatin1String("SystemDlistObjectId"));
    case 3:
        return joinedWithLocation(callHandlers, QLatin1String("CallHandlerObjectId"));
    case 5:
        return joinedWithLocation(interviewHandlers, QLatin1String("InterviewHandlerObjectId"));
    case 6:
        return joinedWithLocation(directoryHandlers, QLatin1String("NameLookupHandlerObjectId"));
    case locationObjectType:
        return locationBy(QLatin1String("LocationObjectId"));
    default:
        return {};
    }
}

// An extension's owner as the check weighs it.
struct ObjectInfo {
    QString objectName;
    QString homeServer;
    QString dialingDomainName;
    QVariant locationObjectId;
};

// The owner of that type and id; "another object" without a location when it is of a type
// without a view, or its view does not hold it. None when the look-up failed (logged).
std::optional<ObjectInfo> getObjectInfo(int objectType, const QVariant& objectId, const db::Connection& conn)
{
    Routine routine(QStringLiteral("getObjectInfo"), ErrorForm::Unbounded);
    // Prefilled, so an unknown type, an empty result or a null name all leave the localized
    // "another object" text with an empty location.
    ObjectInfo info{myLoadString(anotherObjectText), {}, {}, {}};
    const QString sql = ownerStatement(objectType);
    // Returned before any query runs, so this case can never fail.
    if (sql.isEmpty())
        return info;
    bool read = false;
    routine.run([&] {
        read = routine.step([&] {
            const db::Recordset rows = conn.execute(sql, {objectId});
            // Finding no row is still a successful read, and the prefilled default stands.
            if (rows.eof())
                return;
            const db::Fields fields = rows.fields();
            const QVariant name = fields.item(NameColumn).value();
            if (!name.isNull())
                info.objectName = name.toString();
            info.dialingDomainName = fields.item(DialingDomainColumn).value().toString();
            info.homeServer = fields.item(HomeServerColumn).value().toString();
            info.locationObjectId = fields.item(LocationColumn).value();
        });
    });
    // read stays false only when the step failed. The caller treats that as an incomplete check.
    if (!read)
        return std::nullopt;
    return info;
}

std::optional<QString> textOrNone(const QVariant& value)
{
    // Null becomes no value rather than an empty string. A holder with a null dialing domain
    // therefore cannot match a server whose dialing domain is empty; its location decides instead.
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

// One run of the extension check, filling the caller's result.
class ExtensionCheck {
public:
    ExtensionCheck(const QString& extension, const QString& dialingDomain, const db::Connection& conn,
                   bool stopAtFirst, Routine& routine, ConflictCheck& result)
        : m_extension(extension), m_dialingDomain(dialingDomain), m_conn(conn), m_stopAtFirst(stopAtFirst),
          m_routine(routine), m_result(result)
    {
    }

    void run()
    {
        // Steps are numbered from 1 in search order, so the extension table is step 7. A false
        // from any search ends the run, and complete stays unset unless append() set it.
        int stepNumber = 0;
        for (const ViewSearch& search : viewSearches())
            if (!searchView(search, ++stepNumber))
                return;
        // complete is set here only when all seven searches ran to their end without stopping. An
        // early stop sets it in append() instead.
        if (searchExtensionTable(++stepNumber))
            m_result.complete = true;
    }

private:
    // Each search answers whether the check goes on; a search that stops it at its first
    // holder leaves the check complete, one that failed leaves it incomplete.

    bool searchView(const ViewSearch& search, int stepNumber)
    {
        // The table line is logged before the step, so it appears even when the step then fails.
        m_routine.log().log(search.tableLine, search.lineLevel, search.lineTag);
        bool goOn = true;
        const bool searched = m_routine.step(
            [&] {
                db::Recordset rows = findRows(search.sql);
                // Testing goOn in the loop condition stops reading rows right after append() asks
                // to stop.
                for (; !rows.eof() && goOn; rows.moveNext()) {
                    const db::Fields fields = rows.fields();
                    // When byDialingDomain is false, every row counts. A subscriber row in another
                    // domain, on a server that has a domain, gets false from isInDialingDomain and
                    // is skipped.
                    const bool counts =
                        !search.byDialingDomain
                        || isInDialingDomain(textOrNone(fields.item(DialingDomainColumn).value()),
                                             fields.item(LocationColumn).value());
                    if (counts)
                        goOn = append(fields.item(NameColumn).value().toString());
                }
            },
            stepNumber);
        // False when the step failed and also when append() stopped the check. The complete flag
        // is what tells the two apart.
        return searched && goOn;
    }

    bool searchExtensionTable(int stepNumber)
    {
        m_routine.log().log(QStringLiteral("TABLE: DtmfAccessId"), LogLevel::Info, {});
        bool goOn = true;
        const bool searched = m_routine.step(
            [&] {
                db::Recordset rows = findRows(QStringLiteral("SELECT DtmfAccessId, ParentObjectId, ParentObjectIdType "
                                                             "FROM vw_DtmfAccessId WHERE DtmfAccessId = ?"));
                for (; !rows.eof() && goOn; rows.moveNext()) {
                    const db::Fields fields = rows.fields();
                    // Each row's owner is looked up with its own query on the same connection,
                    // while this row set is still open.
                    const std::optional<ObjectInfo> owner =
                        getObjectInfo(fields.item(QStringLiteral("ParentObjectIdType")).value().toInt(),
                                      fields.item(QStringLiteral("ParentObjectId")).value(), m_conn);
                    // A failed owner look-up stops the search with goOn false, so the check is
                    // left incomplete.
                    if (!owner) {
                        goOn = false;
                        return;
                    }
                    goOn = weighOwner(*owner);
                }
            },
            stepNumber);
        return searched && goOn;
    }

    bool weighOwner(const ObjectInfo& owner)
    {
        m_routine.log().log(QStringLiteral("User: %1 HomeServer: %2 DialingDomainName: %3 LocationObjectId: %4")
                                .arg(owner.objectName, owner.homeServer, owner.dialingDomainName,
                                     owner.locationObjectId.toString()),
                            LogLevel::Info, {});
        // An owner outside the dialing domain is passed over and the search goes on.
        if (!isInDialingDomain(owner.dialingDomainName, owner.locationObjectId))
            return true;
        m_routine.log().log(QStringLiteral("isInDialingDomain = True"), LogLevel::Info, {});
        return append(owner.objectName);
    }

    // The rows with the extension, logged; a static row set, so that the dump can move it
    // back to its first row.
    db::Recordset findRows(const QString& sql)
    {
        // Static: the dump reads the rows before the caller does.
        db::Recordset rows;
        // The extension is the only bound value and matches the single placeholder of every
        // statement passed here.
        rows.open(sql, m_conn, db::CursorType::Static, db::LockType::ReadOnly, {m_extension});
        RecordsetDump dump(rows);
        oLog().dumpRecordsets(&dump, checkName);
        return rows;
    }

    // A holder without a dialing domain never matches one; on a server without a dialing
    // domain the holder's location decides, and a location that cannot be looked up counts.
    bool isInDialingDomain(const std::optional<QString>& dialingDomain, const QVariant& locationObjectId)
    {
        // Both names are compared in lower case, so a holder in "East" matches a server in "east".
        if (dialingDomain && dialingDomain->toLower() == m_dialingDomain.toLower())
            return true;
        // A server with a dialing domain decides by name alone. Only a server without one falls
        // back to the holder's location.
        if (!m_dialingDomain.isEmpty())
            return false;
        bool local = true;
        // The step's own result is ignored, so local keeps its initial true when the look-up
        // fails.
        m_routine.step([&] { local = isLocalLocation(locationObjectId, m_conn); });
        return local;
    }

    // Answers whether the check goes on.
    bool append(const QString& holder)
    {
        // The holder is recorded before deciding whether to stop, so a stopped check still names
        // the holder that stopped it.
        m_result.holders.append(holder);
        if (!m_stopAtFirst)
            return true;
        m_result.complete = true;
        return false;
    }

    // Held by reference, so the extension must outlive the check. verifyUniqueExtension builds and
    // runs the check in one statement, so it does.
    const QString& m_extension;
    // A copy of the value taken out of the optional in verifyUniqueExtension.
    const QString m_dialingDomain;
    const db::Connection& m_conn;
    const bool m_stopAtFirst;
    Routine& m_routine;
    ConflictCheck& m_result;
};

} // namespace

ConflictCheck verifyUniqueExtension(const QString& extension, const db::Connection& conn, bool stopAtFirst)
{
    Routine routine(talvoDbTag("verifyUniqueExtension"), ErrorForm::BoundedWithStep);
    ConflictCheck check;
    routine.run([&] {
        const std::optional<QString> dialingDomain = getDialingDomain(conn);
        // A failed dialing-domain read returns an incomplete check with no holders. An empty
        // domain is a value, and the check runs with the location fallback.
        if (!dialingDomain)
            return;
        routine.log().log(QStringLiteral("Check DTMFID = ") + extension, LogLevel::Info, checkName);
        routine.log().log(QStringLiteral("Dialing Domain = ") + *dialingDomain, LogLevel::Info, checkName);
        ExtensionCheck(extension, *dialingDomain, conn, stopAtFirst, routine, check).run();
    });
    return check;
}

ConflictCheck verifyUniqueLegacyMailboxNodeId(const QString& legacyMailbox, const QString& nodeSerialNumber,
                                              const db::Connection& conn)
{
    Routine routine(talvoDbTag("verifyUniqueLegacyMailboxNodeId"), ErrorForm::BoundedWithStep);
    ConflictCheck check;
    // Both values empty: the check is complete and free at once, with no query.
    if (legacyMailbox.isEmpty() && nodeSerialNumber.isEmpty()) {
        check.complete = true;
        return check;
    }
    routine.run([&] {
        // complete is simply the step's success. Only the first row's name is taken, even when
        // several subscribers match.
        check.complete = routine.step(
            [&] {
                const db::Recordset rows = conn.execute(QStringLiteral("SELECT DisplayName FROM vw_Subscriber_Global "
                                                                       "WHERE LegacyMailbox = ? AND RemoteNodeId = ?"),
                                                        {legacyMailbox, nodeSerialNumber});
                if (!rows.eof())
                    check.holders.append(rows.fields().item(QStringLiteral("DisplayName")).value().toString());
            },
            3);
    });
    return check;
}

} // namespace talvo::importcontrol
