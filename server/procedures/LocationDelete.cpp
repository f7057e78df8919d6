#include "server/embedded/CommandError.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/DirectorySyncTicket.h"
#include "server/procedures/ForceRemoveParameter.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/RowLookup.h"
#include "server/procedures/SubscriberRemoval.h"

namespace talvo::server {
namespace {

// Removes the subscribers at the location, whichever types and aliases they have: the
// own ones with everything they own, then the dialing domain's rows that place anyone
// else there.
void removeSubscribersAt(SqliteDatabase& database, const QVariant& locationId)
{
    const db::ResultSet own = database.execute(
        QStringLiteral("SELECT SubscriberObjectId FROM Subscriber WHERE LocationObjectId = ?"), {locationId});
    for (const QList<QVariant>& subscriber : own.rows)
        removeSubscriber(database, subscriber.first());
    database.execute(QStringLiteral("DELETE FROM DtmfAccessId WHERE ParentObjectId IN "
                                    "(SELECT SubscriberObjectId FROM GlobalSubscriber WHERE LocationObjectId = ?)"),
                     {locationId});
    database.execute(QStringLiteral("DELETE FROM GlobalSubscriber WHERE LocationObjectId = ?"), {locationId});
}

// Deletes one of the server's own delivery locations with its extension. Subscribers
// still at the location go with it when the caller forces the removal; otherwise they
// keep it from being deleted.
db::ResultSet deleteLocation(ProcedureCall& call)
{
    SqliteDatabase& database = call.database();
    const QVariant locationId = call.argument(QStringLiteral("@LocationObjectId"));
    const QVariant undeletable =
        requireRow(database, QStringLiteral("SELECT Undeletable FROM vw_Location WHERE LocationObjectId = ?"),
                   {locationId}, QStringLiteral("There is no location %1 on this server.").arg(locationId.toString()))
            .first();
    // Null counts as undeletable, as the administration program reads it.
    if (undeletable.isNull() || undeletable.toBool())
        raiseCommandError(QStringLiteral("The location %1 cannot be deleted.").arg(locationId.toString()));

    if (!call.argument(forceRemoveParameter.name).toBool()
        && rowExists(database,
                     QStringLiteral("SELECT 1 FROM Subscriber WHERE LocationObjectId = ?1 "
                                    "UNION ALL SELECT 1 FROM GlobalSubscriber WHERE LocationObjectId = ?1"),
                     {locationId}))
        raiseCommandError(QStringLiteral("The location %1 still has subscribers.").arg(locationId.toString()));
    removeSubscribersAt(database, locationId);

    database.execute(QStringLiteral("DELETE FROM DtmfAccessId WHERE ParentObjectId = ?"), {locationId});
    database.execute(QStringLiteral("DELETE FROM GlobalLocation WHERE LocationObjectId = ?"), {locationId});
    writeDirectorySyncTicket(call);
    return db::ResultSet{};
}

const ProcedureRegistration locationDelete{{
    QStringLiteral("csp_LocationDelete"),
    {
        {QStringLiteral("@LocationObjectId"), SqlType::uniqueIdentifier(), std::nullopt},
        directorySyncParameter,
        directorySyncTicketParameter,
        forceRemoveParameter,
    },
    &deleteLocation,
}};

} // namespace
} // namespace talvo::server
