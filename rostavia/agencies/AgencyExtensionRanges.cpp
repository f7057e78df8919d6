/*
 * Reads and writes an agency's extension ranges on the server connection m_conn, and checks a
 * typed range against the rest of the dialing domain. The two readers run under runStopping, so
 * their failures reach the caller's step. The availability check turns any failure into an Unknown
 * answer, and changeAgency applies the pending records one step each, counting those that fail.
 * extensionNumber parses extension text for the editor and for intervalOf, so dialog ends and
 * server ends are read the same way.
 */
#include "rostavia/agencies/AgencyExtensionRanges.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "platform/database/Recordset.h"
#include "rostavia/agencies/AgencyDatabase.h"

#include <QRegularExpression>

namespace talvo::rostavia {
namespace {

// Id of the localized text for a range whose ends are not numbers.
constexpr int unreadableRange = 1348;

// The longest run of digits a 64-bit number always holds.
constexpr qsizetype longestExtension = 18;

// Every extension of the dialing domain that an agency range must not meet: those of
// handlers, subscribers (primary and alternate), lists and locations in scope, and every
// location's. The four marks are the first and last extension, twice.
const QString conflictQuery = QStringLiteral(
    "SELECT * FROM ( "
    "SELECT CallhandlerObjectId AS ObjectId, 3 AS ObjectType, TextName AS DisplayName, LocationObjectId, "
    "DtmfAccessId FROM vw_Callhandler_NonPrimary WHERE DtmfAccessId IS NOT NULL "
    "Union SELECT InterviewHandlerObjectId AS ObjectId, 5 AS ObjectType, TextName AS DisplayName, "
    "LocationObjectId, DtmfAccessId FROM vw_InterviewHandler WHERE DtmfAccessId IS NOT NULL "
    "Union SELECT NameLookupHandlerObjectId AS ObjectId, 6 AS ObjectType, TextName AS DisplayName, "
    "LocationObjectId, DtmfAccessId FROM vw_NameLookupHandler WHERE DtmfAccessId IS NOT NULL "
    "Union SELECT SubscriberObjectId AS ObjectId, 1 AS ObjectType, DisplayName, LocationObjectId, DtmfAccessId "
    "FROM vw_Subscriber_Global WHERE DtmfAccessId IS NOT NULL "
    "Union SELECT SubscriberObjectID AS ObjectID, 1 AS ObjectType, vw_Subscriber_Global.DisplayName, "
    "vw_Subscriber_Global.LocationObjectID, vw_DTMFAccessID.DTMFAccessID FROM vw_DTMFAccessID INNER JOIN "
    "vw_Subscriber_Global ON vw_DTMFAccessID.ParentObjectID=vw_Subscriber_Global.SubscriberObjectID "
    "WHERE vw_DTMFAccessID.DTMFAccessID IS NOT NULL "
    "Union SELECT SystemDListObjectId AS ObjectId, 2 AS ObjectType, DisplayName, NULL AS LocationObjectId, "
    "DtmfAccessId FROM vw_DistributionList WHERE DtmfAccessId IS NOT NULL "
    "Union SELECT LocationObjectId AS ObjectId, 9 AS ObjectType, TextName AS DisplayName, "
    "LocationObjectId AS LocationObjectId, DtmfAccessId FROM vw_Location WHERE DtmfAccessId IS NOT NULL) t "
    "Where (LocationObjectId Is Null Or dbo.fn_LocationInScope(t.LocationObjectId, 1) = 1) "
    "AND DTMFAccessID >= CAST(? AS BIGINT) AND DtmfAccessId <= CAST(? AS BIGINT) "
    "UNION Select LocationObjectID as ObjectID, 9 as OBjectType, TextName as DisplayName, "
    "LocationObjectID as LocationObjectID, DTMFAccessID from vw_Location "
    "WHERE DTMFAccessID >= CAST(? AS BIGINT) AND DTMFAccessId <= CAST(? AS BIGINT)");

QString routineTag(const char* routine)
{
    return agencyTag(QLatin1String(routine));
}

// A range of the comparison set; its ends as the server or the dialog hold them.
ExtensionInterval intervalOf(const QVariant& first, const QVariant& last)
{
    // Both ends go through their text, so a stored BIGINT and a typed "0100" read alike.
    const std::optional<qint64> low = extensionNumber(first.toString());
    const std::optional<qint64> high = extensionNumber(last.toString());
    // Either end not being digits raises a refusal naming the range, which fails the caller's
    // step.
    if (!low || !high)
        refuse(myLoadString(unreadableRange).arg(PendingRanges::lineOf(first.toString(), last.toString())));
    return {*low, *high};
}

} // namespace

std::optional<qint64> extensionNumber(const QString& digits)
{
    // The pattern is anchored and needs at least one digit, so empty text, signs, blanks and
    // decimals all fail.
    static const QRegularExpression allDigits(QStringLiteral("^[0-9]+$"));
    // Eighteen nines, 999999999999999999, stay under qint64's largest value 9223372036854775807,
    // so toLongLong cannot overflow; a 19-digit text is refused before the pattern runs.
    if (digits.size() > longestExtension || !allDigits.match(digits).hasMatch())
        return std::nullopt;
    // Leading zeros drop here: "0042" gives 42.
    return digits.toLongLong();
}

QList<StoredRange> AgencyExtensionRanges::getAgencyExtensionRanges(const QString& agencyName)
{
    QList<StoredRange> ranges;
    // A failure is logged under the tag and raised again, so the caller never receives a partial
    // list.
    runStopping(routineTag("getAgencyExtensionRanges"), [&] {
        db::Recordset rs;
        // Ends are cast to BIGINT so toLongLong reads numbers; an unknown name and an agency
        // without ranges both give an empty list.
        rs.open(QStringLiteral("SELECT AgencyExtensionRangeObjectId, vw_AgencyExtensionRange.AgencyObjectId, "
                               "CAST(MinExtensionNumber AS BigInt) AS MinExtensionNumber, "
                               "CAST(MaxExtensionNumber AS BigInt) AS MaxExtensionNumber FROM vw_AgencyExtensionRange "
                               "INNER JOIN vw_Agency ON vw_Agency.AgencyObjectId = vw_AgencyExtensionRange.AgencyObjectId "
                               "WHERE vw_Agency.TextName = ? ORDER BY MinExtensionNumber"),
                m_conn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {agencyName});
        for (; !rs.eof(); rs.moveNext()) {
            const db::Fields fields = rs.fields();
            ranges.append({fields.item(QStringLiteral("AgencyExtensionRangeObjectId")).value().toString(),
                           fields.item(QStringLiteral("MinExtensionNumber")).value().toLongLong(),
                           fields.item(QStringLiteral("MaxExtensionNumber")).value().toLongLong()});
        }
    });
    return ranges;
}

std::optional<QList<AgencyClient>> AgencyExtensionRanges::getAgencySubscribers(const QString& agencyName,
                                                                               std::optional<ExtensionInterval> interval)
{
    std::optional<QList<AgencyClient>> clients;
    runStopping(routineTag("getAgencySubscribers"), [&] {
        // Looks the agency up by name first; no row leaves clients as nullopt, which callers tell
        // apart from an agency without clients.
        const QList<QVariant> clientClasses = columnValues(
            m_conn, QStringLiteral("SELECT ClientCOSObjectId FROM vw_Agency WHERE TextName = ?"), {agencyName});
        if (clientClasses.isEmpty())
            return;
        QString sql = QStringLiteral("SELECT SubscriberObjectId, Alias, DisplayName, DTMFAccessId FROM vw_Subscriber "
                                     "WHERE COSObjectId = ?");
        // If several agencies share the name, only the first one's client class is used.
        QList<QVariant> values{clientClasses.first()};
        if (interval) {
            // The bounds are numbers, so that 150 does not lie between 15 and 19.
            sql += QStringLiteral(" AND DTMFAccessId BETWEEN CAST(? AS BIGINT) AND CAST(? AS BIGINT)");
            // The bounds are bound as decimal text and cast on the server.
            values << QString::number(interval->first) << QString::number(interval->last);
        }
        sql += QStringLiteral(" ORDER BY DTMFAccessId");
        db::Recordset rs;
        rs.open(sql, m_conn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, values);
        // Created before the rows are read, so a known agency with no clients in the interval
        // gives an empty list.
        clients.emplace();
        for (; !rs.eof(); rs.moveNext()) {
            const db::Fields fields = rs.fields();
            // Fields are read by position, in the SELECT's column order.
            clients->append({fields.item(0).value().toString(), fields.item(1).value().toString(),
                             fields.item(2).value().toString(), fields.item(3).value().toString()});
        }
    });
    return clients;
}

RangeAvailability AgencyExtensionRanges::checkExtensionRangeAvailability(const ExtensionInterval& interval,
                                                                         const PendingRanges& pending,
                                                                         const std::optional<QString>& changedRangeId)
{
    // The answer is Free unless a step below finds a conflict or fails.
    RangeAvailability availability{RangeAvailability::Status::Free, {}};
    Routine routine(routineTag("checkExtensionRangeAvailability"), ErrorForm::BoundedWithStep);
    // Any failure in a step makes the answer Unknown with the failure's text, and the step returns
    // false.
    routine.setSpecialHandler([&](const Failure& failure) {
        availability = {RangeAvailability::Status::Unknown, failure.description()};
        return false;
    });
    routine.run([&] {
        const QString first = QString::number(interval.first);
        const QString last = QString::number(interval.last);
        const QString range = PendingRanges::lineOf(first, last);
        bool inUse = false;
        if (!routine.step([&] {
                db::Recordset rs;
                // The four placeholders take first, last, first, last.
                rs.open(conflictQuery, m_conn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                        {first, last, first, last});
                // The first row is enough to refuse, and only that row is logged.
                if (rs.eof())
                    return;
                inUse = true;
                routine.log().log(QStringLiteral("Conflicting extension found: ")
                                      + rs.fields().item(QStringLiteral("DisplayName")).value().toString()
                                      + QStringLiteral(" Ext: ")
                                      + rs.fields().item(QStringLiteral("DtmfAccessId")).value().toString()
                                      + QStringLiteral(" Range: ") + range,
                                  LogLevel::Info, routine.tag());
            }))
            return;
        if (inUse) {
            availability.status = RangeAvailability::Status::Taken;
            return;
        }

        QList<ExtensionInterval> ranges;
        const bool read = routine.step([&] {
            // Only pending Adds come from the list, skipping the range being changed by id; every
            // other range is compared with the ends the server stores.
            for (const classAgency& record : pending.ranges())
                if (record.Action == RangeAction::Add && (!changedRangeId || record.ObjectId != *changedRangeId))
                    ranges.append(intervalOf(record.MinExtension, record.MaxExtension));
            QString sql = QStringLiteral("SELECT MinExtensionNumber, MaxExtensionNumber, AgencyObjectId "
                                         "FROM vw_AgencyExtensionRange");
            QList<QVariant> values;
            // An empty changedRangeId reads every stored range, while the loop above leaves out
            // every pending Add that has no id.
            if (changedRangeId && !changedRangeId->isEmpty()) {
                sql += QStringLiteral(" WHERE AgencyExtensionRangeObjectId <> ?");
                values.append(*changedRangeId);
            }
            db::Recordset rs;
            rs.open(sql + QStringLiteral(" ORDER BY MinExtensionNumber"), m_conn, db::CursorType::ForwardOnly,
                    db::LockType::ReadOnly, values);
            // A stored range with unreadable ends fails this step through intervalOf, and the
            // answer becomes Unknown.
            for (; !rs.eof(); rs.moveNext())
                ranges.append(intervalOf(rs.fields().item(0).value(), rs.fields().item(1).value()));
        });
        if (!read)
            return;
        // The first range the interval meets makes the answer Taken; with none it stays Free.
        for (const ExtensionInterval& other : ranges)
            if (interval.meets(other)) {
                availability.status = RangeAvailability::Status::Taken;
                return;
            }
    });
    return availability;
}

RangeChangesOutcome AgencyExtensionRanges::changeAgency(const QString& agencyName, const PendingRanges& pending)
{
    RangeChangesOutcome outcome;
    // Each record runs in its own step, so one failing record does not stop the others.
    Routine routine(routineTag("changeAgency"), ErrorForm::Unbounded);
    routine.run([&] {
        QList<AgencyRecord> agencies;
        // A failed lookup returns with agencyFound still false.
        if (!routine.step([&] { agencies = agenciesNamed(m_conn, agencyName); }))
            return;
        // With no agency, or several, of that name nothing is written and agencyFound stays false.
        if (agencies.size() != 1) {
            routine.log().log(QStringLiteral("Could not find Agency = ") + agencyName
                                  + QStringLiteral(".  This shouldn't happen."),
                              LogLevel::Error, routine.tag());
            return;
        }
        outcome.agencyFound = true;
        const QString agencyId = agencies.first().agencyObjectId;

        // A stored range is written only through its own agency.
        const auto storedRangeFound = [&](const classAgency& range) {
            // The range id must belong to this agency, so a pending record cannot write another
            // agency's range.
            const bool found = !columnValues(m_conn,
                                             QStringLiteral("SELECT 1 FROM AgencyExtensionRange WHERE "
                                                            "AgencyExtensionRangeObjectId = ? AND AgencyObjectId = ?"),
                                             {range.ObjectId, agencyId})
                                    .isEmpty();
            if (!found)
                routine.log().log(QStringLiteral("Could not find AgencyExtensionRangeObjectId = '") + range.ObjectId
                                      + QStringLiteral("' for Agency: ") + agencyName
                                      + QStringLiteral("  Extension Range: ") + PendingRanges::lineOf(range)
                                      + QStringLiteral(".  This shouldn't happen."),
                                  LogLevel::Error, routine.tag());
            return found;
        };
        for (const classAgency& range : pending.ranges()) {
            const bool applied = routine.step([&] {
                switch (range.Action) {
                case RangeAction::Add:
                    // Adds are inserted under the agency id found above, not under any id the
                    // record holds.
                    insertExtensionRange(m_conn, agencyId, range);
                    break;
                case RangeAction::ChangeEnd:
                    // An end that has no range of the agency to go to is a change not written.
                    if (!storedRangeFound(range))
                        refuse(QStringLiteral("The new end of the extension range ") + PendingRanges::lineOf(range)
                               + QStringLiteral(" was not written"));
                    // Only the end is updated, matching the dialog, where only the end can change.
                    m_conn.execute(QStringLiteral("UPDATE AgencyExtensionRange SET MaxExtensionNumber = ? "
                                                  "WHERE AgencyExtensionRangeObjectId = ?"),
                                   {range.MaxExtension, range.ObjectId});
                    break;
                case RangeAction::Remove:
                    // A record with no id, or one that is not this agency's, is skipped without
                    // counting as failed.
                    if (!range.ObjectId.isEmpty() && storedRangeFound(range))
                        deleteRows(m_conn, QStringLiteral("AgencyExtensionRange"),
                                   QStringLiteral("AgencyExtensionRangeObjectId"), range.ObjectId);
                    break;
                case RangeAction::Unchanged:
                    break;
                }
            });
            // failed counts the records whose step failed; two refused ends, for example, give 2.
            if (!applied)
                ++outcome.failed;
        }
    });
    return outcome;
}

} // namespace talvo::rostavia
