/*
 * Copies one Subscriber row into GlobalSubscriber with a single INSERT OR REPLACE ... SELECT
 * statement.
 */
#include "server/procedures/GlobalSubscriberRefresh.h"

#include "server/embedded/SqliteDatabase.h"

namespace talvo::server {

void refreshGlobalSubscriber(SqliteDatabase& database, const QVariant& subscriberId)
{
    // An unknown id selects no rows and so changes nothing. IsSubscriber is always written as 1.
    // HomeServer is Null when TalvoSetupParameters has no '@ServerName' row. A row that conflicts
    // on a unique key is replaced rather than failing the insert.
    database.execute(
        QStringLiteral(
            "INSERT OR REPLACE INTO GlobalSubscriber (SubscriberObjectId, Alias, DirectoryId, DisplayName, FirstName, "
            "LastName, IsSubscriber, SubscriberType, HomeServer, LocationObjectId, RemoteAddress, RemoteNodeId, "
            "LegacyMailbox) "
            "SELECT SubscriberObjectId, Alias, DirectoryId, DisplayName, FirstName, LastName, 1, SubscriberType, "
            "(SELECT Value FROM TalvoSetupParameters WHERE Name = '@ServerName'), LocationObjectId, RemoteAddress, "
            "RemoteNodeId, LegacyMailbox "
            "FROM Subscriber WHERE SubscriberObjectId = ?"),
        {subscriberId});
}

} // namespace talvo::server
