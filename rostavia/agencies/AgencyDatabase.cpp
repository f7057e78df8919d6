/*
 * Holds the small database steps the agency work shares: log tags, refusals, id binding, reading a
 * statement's first column, and inserting, reading, deleting and counting Agency, extension-range
 * and subscriber rows with bound parameters on a given connection. runStopping wraps a body so
 * that its failure is logged under the routine's tag and still reaches the caller. refuse and
 * refuseMissingId raise failures the same way a failing statement does, so callers handle both
 * alike.
 */
#include "rostavia/agencies/AgencyDatabase.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "platform/database/Recordset.h"

#include <QStringList>

#include <optional>

namespace talvo::rostavia {
namespace {

// Id of the localized text that refuseMissingId raises.
constexpr int noIdGivenBack = 1346;

// The failure number of a refusal, as an invalid procedure call.
constexpr int refusalNumber = 5;

} // namespace

QString agencyTag(const QString& routine)
{
    return QStringLiteral("[mdlAgency]") + routine;
}

void runStopping(const QString& tag, const std::function<void()>& body)
{
    // Holds a copy of the body's failure: run and step may handle it, but once run returns the
    // copy is raised, so the caller sees the failure.
    std::optional<Failure> failure;
    Routine routine(tag, ErrorForm::BoundedWithStep);
    routine.run([&] {
        routine.step([&] {
            // Cleared whenever the step begins, so only a failure from the body's last run is
            // raised.
            failure.reset();
            try {
                body();
            } catch (const Failure& met) {
                failure = met;
                // Rethrown so the step still sees the failure and can log it under the tag.
                throw;
            }
        });
    });
    if (failure)
        throw *failure;
}

void refuse(const QString& reason)
{
    raiseFailure(refusalNumber, reason);
}

void refuseMissingId()
{
    refuse(myLoadString(noIdGivenBack));
}

QVariant idValue(const QString& objectId)
{
    // An empty id binds as a Null QVariant, so the column gets NULL rather than an empty string.
    return objectId.isEmpty() ? QVariant() : QVariant(objectId);
}

QList<QVariant> columnValues(const db::Connection& conn, const QString& sql, const QList<QVariant>& values)
{
    db::Recordset rs;
    rs.open(sql, conn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, values);
    QList<QVariant> column;
    // The loop also stops when the recordset is not open, so a statement that gives back no
    // recordset yields an empty list; only column 0 is read.
    for (; rs.state() == db::ObjectState::Open && !rs.eof(); rs.moveNext())
        column.append(rs.fields().item(0).value());
    return column;
}

QString readBackId(const db::Connection& conn, const QString& sql, const QList<QVariant>& values)
{
    const QList<QVariant> ids = columnValues(conn, sql, values);
    // Zero rows, two or more rows, or one Null or empty value all refuse; refuseMissingId does not
    // return, so first() is reached only with exactly one id.
    if (ids.size() != 1 || ids.first().toString().isEmpty())
        refuseMissingId();
    return ids.first().toString();
}

void deleteRows(const db::Connection& conn, const QString& table, const QString& keyColumn, const QString& id)
{
    // The table and column names are spliced into the text and must be identifiers from the code;
    // only the id is bound, as NULL when it is empty.
    db::Connection(conn).execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyColumn), {idValue(id)});
}

void insertExtensionRange(const db::Connection& conn, const QString& agencyId, const classAgency& range)
{
    db::Connection(conn).execute(QStringLiteral("INSERT INTO AgencyExtensionRange (AgencyObjectId, "
                                                "MinExtensionNumber, MaxExtensionNumber) VALUES (?, ?, ?)"),
                                 {agencyId, range.MinExtension, range.MaxExtension});
}

void insertAgency(const db::Connection& conn, const AgencyRecord& agency)
{
    QStringList columns{QStringLiteral("TextName"), QStringLiteral("AdministratorCOSObjectId"),
                        QStringLiteral("AdministratorTemplateObjectId"), QStringLiteral("ClientCOSObjectId"),
                        QStringLiteral("ClientTemplateObjectId")};
    QList<QVariant> values{agency.textName, idValue(agency.administratorCos), idValue(agency.administratorTemplate),
                           idValue(agency.clientCos), idValue(agency.clientTemplate)};
    // With an id, the column and its value both go first, so columns and values keep the same
    // order; without one the server fills AgencyObjectId.
    if (!agency.agencyObjectId.isEmpty()) {
        columns.prepend(QStringLiteral("AgencyObjectId"));
        values.prepend(agency.agencyObjectId);
    }
    // One placeholder per column: five, or six with an id, giving "?, ?, ?, ?, ?, ?".
    const QString placeholders = QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    db::Connection(conn).execute(
        QStringLiteral("INSERT INTO Agency (%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")), placeholders),
        values);
}

QList<AgencyRecord> agenciesNamed(const db::Connection& conn, const QString& name)
{
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT AgencyObjectId, TextName, AdministratorCOSObjectId, AdministratorTemplateObjectId, "
                           "ClientCOSObjectId, ClientTemplateObjectId FROM Agency WHERE TextName = ?"),
            conn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {name});
    QList<AgencyRecord> agencies;
    // Unlike columnValues, this loop does not check the recordset's state; a Null column reads as
    // an empty string.
    for (; !rs.eof(); rs.moveNext()) {
        const db::Fields fields = rs.fields();
        const auto text = [&](const char* column) { return fields.item(QLatin1String(column)).value().toString(); };
        agencies.append({text("AgencyObjectId"), text("TextName"), text("AdministratorCOSObjectId"),
                         text("AdministratorTemplateObjectId"), text("ClientCOSObjectId"),
                         text("ClientTemplateObjectId")});
    }
    return agencies;
}

bool isAgencyNameUnique(const db::Connection& conn, const QString& name)
{
    // Reads the view, not the table; any row means the name is taken.
    return columnValues(conn, QStringLiteral("SELECT 1 FROM vw_Agency WHERE TextName = ?"), {name}).isEmpty();
}

int countAgencySubscribers(const db::Connection& conn, const AgencyRecord& agency)
{
    const QList<QVariant> count =
        columnValues(conn, QStringLiteral("SELECT COUNT(*) FROM vw_Subscriber WHERE COSObjectId IN (?, ?)"),
                     {idValue(agency.clientCos), idValue(agency.administratorCos)});
    // No row gives 0; otherwise the count is COUNT's single value.
    return count.isEmpty() ? 0 : count.first().toInt();
}

} // namespace talvo::rostavia
