#include "server/embedded/CommandError.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/DirectorySyncTicket.h"
#include "server/procedures/ForceRemoveParameter.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/RowLookup.h"

namespace talvo::server {
namespace {

// Each takes the list's id: its members, the templates that make it a default list, its
// memberships in other lists, its extensions, and the list itself.
const QStringList removals = {
    QStringLiteral("DELETE FROM SystemDlistMember WHERE ParentObjectId = ?1 OR ObjectId = ?1"),
    QStringLiteral("DELETE FROM PersonalDlistMember WHERE ObjectId = ?1"),
    QStringLiteral("DELETE FROM DefaultDlistMembership WHERE ObjectId = ?1"),
    QStringLiteral("DELETE FROM DtmfAccessId WHERE ParentObjectId = ?1"),
    QStringLiteral("DELETE FROM SystemDList WHERE SystemDListObjectId = ?1"),
};

// Deletes a public list. A list that still has members goes only when the caller
// forces the removal.
db::ResultSet deleteDistributionList(ProcedureCall& call)
{
    SqliteDatabase& database = call.database();
    const QVariant listId = call.argument(QStringLiteral("@SystemDListObjectId"));
    requireRow(database, QStringLiteral("SELECT 1 FROM SystemDList WHERE SystemDListObjectId = ?"), {listId},
               QStringLiteral("There is no distribution list %1.").arg(listId.toString()));
    if (!call.argument(forceRemoveParameter.name).toBool()
        && rowExists(database, QStringLiteral("SELECT 1 FROM SystemDlistMember WHERE ParentObjectId = ?"), {listId}))
        raiseCommandError(QStringLiteral("The distribution list %1 still has members.").arg(listId.toString()));

    for (const QString& removal : removals)
        database.execute(removal, {listId});
    writeDirectorySyncTicket(call);
    return db::ResultSet{};
}

const ProcedureRegistration distributionListDelete{{
    QStringLiteral("csp_DistributionListDelete"),
    {
        {QStringLiteral("@SystemDListObjectId"), SqlType::uniqueIdentifier(), std::nullopt},
        directorySyncParameter,
        forceRemoveParameter,
        directorySyncTicketParameter,
    },
    &deleteDistributionList,
}};

} // namespace
} // namespace talvo::server
