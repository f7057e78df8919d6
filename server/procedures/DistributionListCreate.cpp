/*
 * Registers csp_DistributionListCreate. The procedure first checks that the alias is free, then
 * finds the primary location as the vw_Location row whose alias is 'default'. It inserts the
 * SystemDList row under a new GUID, adds the optional extension, writes the directory sync ticket,
 * and answers the new row. The alias and location checks fail before anything is written, but the
 * extension checks in addExtension run only after the list row has been inserted.
 */
#include "platform/database/Guid.h"
#include "server/embedded/CommandError.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/DirectorySyncTicket.h"
#include "server/procedures/Extensions.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/RowLookup.h"
#include "server/procedures/RowWrites.h"

namespace talvo::server {
namespace {

// Passed to addExtension as the ParentObjectIdType of the list's extension row.
constexpr int publicListType = 2;

// Creates a public list at the server's primary location and answers its id as
// ObjectId. An alias that is taken already fails the call, which then answers nothing.
db::ResultSet createDistributionList(ProcedureCall& call)
{
    SqliteDatabase& database = call.database();
    const QVariant alias = call.argument(QStringLiteral("@Alias"));
    // The alias is checked before any insert, so a taken alias leaves the tables untouched.
    if (rowExists(database, QStringLiteral("SELECT 1 FROM SystemDList WHERE Alias = ?"), {alias}))
        raiseCommandError(
            QStringLiteral("A distribution list with the alias '%1' exists already.").arg(alias.toString()));
    // requireRow fails the call with the given message when the query yields no row; first() takes
    // the LocationObjectId column of that row.
    const QVariant primaryLocation =
        requireRow(database, QStringLiteral("SELECT LocationObjectId FROM vw_Location WHERE Alias = 'default'"), {},
                   QStringLiteral("This server has no primary location."))
            .first();

    // One id serves three uses: the list row's key, the extension's parent, and the final select.
    const QString listId = db::newGuidText();
    insertRow(database, QStringLiteral("SystemDList"),
              {{QStringLiteral("SystemDListObjectId"), listId},
               {QStringLiteral("Alias"), alias},
               {QStringLiteral("DisplayName"), alias},
               {QStringLiteral("LocationObjectId"), primaryLocation},
               {QStringLiteral("AdministratorObjectId"), call.argument(QStringLiteral("@AdministratorObjectId"))}});
    const QVariant extension = call.argument(QStringLiteral("@DTMFAccessId"));
    // A Null argument converts to an empty string, so both Null and "" skip the extension; any
    // other text goes through addExtension's digit and uniqueness checks and is marked primary.
    if (!extension.toString().isEmpty())
        addExtension(database, extension, listId, publicListType, true);
    // Written only after every row of the list exists.
    writeDirectorySyncTicket(call);
    // Answers one row with a single column named ObjectId, read back from the row that was just
    // inserted.
    return database.execute(
        QStringLiteral("SELECT SystemDListObjectId AS ObjectId FROM SystemDList WHERE SystemDListObjectId = ?"),
        {listId});
}

// @Alias has no default (std::nullopt), while the administrator and extension default to Null and
// may be left out.
const ProcedureRegistration distributionListCreate{{
    QStringLiteral("csp_DistributionListCreate"),
    {
        {QStringLiteral("@Alias"), SqlType::nvarchar(64), std::nullopt},
        {QStringLiteral("@AdministratorObjectId"), SqlType::uniqueIdentifier(), sqlNull},
        {QStringLiteral("@DTMFAccessId"), SqlType::nvarchar(40), sqlNull},
        directorySyncParameter,
        directorySyncTicketParameter,
    },
    &createDistributionList,
}};

} // namespace
} // namespace talvo::server
