/*
 * Builds the SQL text that lists a dialing domain's subscribers of the chosen types by joining the
 * global location and subscriber views and ordering by alias.
 */
#include "server/demo/DialingDomainList.h"

namespace talvo::server::demo {

QString dialingDomainSubscriberList(const QString& dialingDomain)
{
    const QString columns = QStringLiteral(
        "SELECT s.Alias, s.DisplayName, s.FirstName, s.LastName, s.DtmfAccessId, l.HomeServer, s.SubscriberType, "
        "s.RemoteAddress, s.RemoteNodeId, s.LegacyMailbox, l.DialingDomainName, l.LocationObjectId, s.DirectoryId, "
        "s.SubscriberObjectId ");
    const QString from = QStringLiteral(
        " FROM vw_Location_Global l INNER JOIN vw_Subscriber_Global s ON s.LocationObjectID = l.LocationObjectID ");
    // "[_]" makes the underscore literal in LIKE; a bare "_" would match any one character, so
    // aliases such as "KOBARX1" would also be left out.
    const QString types = QStringLiteral(
        "s.SubscriberType = 1 OR s.SubscriberType = 2 OR s.SubscriberType = 3 OR s.SubscriberType = 5 OR "
        "s.SubscriberType = 7 OR s.SubscriberType = 8 OR s.SubscriberType = 9 "
        "OR (s.SubscriberType = 10 AND s.Alias NOT LIKE 'KOBAR[_]%') ");
    QString quotedName = dialingDomain;
    // The name is inlined into an N'...' literal, so each single quote is doubled; for example,
    // O'Hara becomes O''Hara.
    quotedName.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString where = QStringLiteral(" WHERE (l.DialingDomainName = N'%1') ").arg(quotedName)
                          + QStringLiteral(" AND (") + types + QLatin1Char(')');
    return columns + QLatin1Char(' ') + from + QLatin1Char(' ') + where + QStringLiteral("  ORDER BY s.Alias ");
}

} // namespace talvo::server::demo
