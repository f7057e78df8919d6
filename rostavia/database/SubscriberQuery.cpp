/*
 * Builds the bound SQL statement that lists a tree node's subscribers.
 * constructSQLStringForSubscribers picks agencyStatement for agency nodes and nodeStatement for
 * every other kind. Both take each condition from the node's where-clause dictionary as BoundSql,
 * wrap its text in parentheses and append its values in the same order, so placeholders and values
 * stay aligned. Columns and FROM clauses follow the ProgramState flags for views and bridge
 * networking. A condition that is not BoundSql raises inside the single routine step, and the
 * statement stays default-constructed.
 */
#include "rostavia/database/SubscriberQuery.h"

#include "common/error/ErrorHandler.h"
#include "rostavia/startup/ProgramState.h"
#include "rostavia/startup/SubscriberTypes.h"

namespace talvo::rostavia {
namespace {

// Failure number that conditionOf passes to raiseFailure for a condition that is not bound SQL.
constexpr int invalidArgumentError = 5;

const QString subscriberTypeKey = QStringLiteral("SubscriberType");
const QString agencyClientKey = QStringLiteral("CosObjectId1");
const QString agencyAdminKey = QStringLiteral("CosObjectId2");

const QString orderByText = QStringLiteral(" ORDER BY s.Alias ");

// With bridge networking two more columns sit between RemoteAddress and the location columns, so
// every later column moves two places along.
QString viewColumns(bool bridgeNetworking)
{
    QString columns = QStringLiteral(
        "SELECT s.Alias, s.DisplayName, s.FirstName, s.LastName, s.DtmfAccessId, l.HomeServer, s.SubscriberType, "
        "s.RemoteAddress, ");
    if (bridgeNetworking)
        columns += QStringLiteral("s.RemoteNodeId, s.LegacyMailbox, ");
    return columns + QStringLiteral("l.DialingDomainName, l.LocationObjectId, s.DirectoryId, s.SubscriberObjectId ");
}

// Without views the DTMF access id comes from the joined DtmfAccessId table (alias d), HomeServer
// from the subscriber, and there is no RemoteAddress column.
QString baseTableColumns()
{
    return QStringLiteral(
        "SELECT s.Alias, s.DisplayName, s.FirstName, s.LastName, d.DtmfAccessId, s.HomeServer, s.SubscriberType, "
        "l.DialingDomainName, l.LocationObjectId, s.DirectoryId, s.SubscriberObjectId ");
}

// An agency lists the subscribers of the connected server itself.
const QString agencyFrom =
    QStringLiteral(" FROM vw_Location l INNER JOIN vw_Subscriber s ON s.LocationObjectID = l.LocationObjectID ");

// The base-table form joins only the access-id row marked primary, matching the d columns that
// baseTableColumns selects.
QString dialingDomainFrom(bool viewsSupported)
{
    if (viewsSupported)
        return QStringLiteral(" FROM vw_Location_Global l INNER JOIN vw_Subscriber_Global s "
                              "ON s.LocationObjectID = l.LocationObjectID ");
    return QStringLiteral(" FROM GlobalLocation l INNER JOIN GlobalSubscriber s ON s.LocationObjectID = l.LocationObjectID "
                          "INNER JOIN DtmfAccessId d ON s.SubscriberObjectId = d.ParentObjectId AND d.IsPrimaryId = 1 ");
}

// Types are compared by number: names come from a language file, which may give two
// types one name.
QString typeTerm(SubscriberTypeNumber type, const QString& after)
{
    // Example: typeTerm(fullSubscriber, " OR ") gives "s.SubscriberType = " followed by that
    // type's number and " OR ".
    return QStringLiteral("s.SubscriberType = ") + QString::number(type) + after;
}

// Every term but the trusted-internet one ends in " OR "; that one ends in a space, so the
// optional pellan group can follow with its own OR. Bridge subscribers join only with bridge
// networking, pellan networking subscribers only with both views and type-ten locations; in LIKE
// the brackets make the underscore literal rather than a wildcard.
QString defaultTypeCondition(const ProgramState& state)
{
    const QString orText = QStringLiteral(" OR ");
    QString condition = typeTerm(fullSubscriber, orText) + typeTerm(internetSubscriber, orText)
                        + typeTerm(dominoSubscriber, orText) + typeTerm(amisSubscriber, orText);
    if (state.fBridgeNetworking)
        condition += typeTerm(bridgeSubscriber, orText);
    condition += typeTerm(vpimSubscriber, orText) + typeTerm(trustedInternetSubscriber, QStringLiteral(" "));
    if (state.fViewsSupported && state.fTypeTenLocations)
        condition += QStringLiteral("OR (") + typeTerm(pellanNetworkingSubscriber, QStringLiteral(" AND "))
                     + QStringLiteral("s.Alias NOT LIKE 'KOBAR[_]%') ");
    return condition;
}

// A condition as the tree or the search put it in; anything else would drop a
// condition and list more subscribers than the node holds.
BoundSql conditionOf(const Dictionary& whereClauses, const QString& key)
{
    // Any value whose meta type is not BoundSql raises, which abandons the whole statement.
    const QVariant item = whereClauses.item(key);
    if (item.metaType() != QMetaType::fromType<BoundSql>())
        raiseFailure(invalidArgumentError, QStringLiteral("The condition ") + key + QStringLiteral(" holds no bound SQL"));
    return item.value<BoundSql>();
}

// The parentheses keep a condition's own ORs from binding with the ANDs around it; its values
// follow those already in where, in text order.
void appendCondition(BoundSql& where, const BoundSql& condition)
{
    where.text += QStringLiteral("(") + condition.text + QStringLiteral(") ");
    where.values += condition.values;
}

BoundSql agencyStatement(classRSV& tag, const ProgramState& state)
{
    Dictionary& whereClauses = tag.dictWhereClauses();
    // Both conditions are read before either is removed, so a raise on either leaves the
    // dictionary as it was.
    const BoundSql client = conditionOf(whereClauses, agencyClientKey);
    const BoundSql admin = conditionOf(whereClauses, agencyAdminKey);
    whereClauses.remove(agencyClientKey);
    whereClauses.remove(agencyAdminKey);

    BoundSql where{QStringLiteral(" WHERE "), {}};
    // Values go client first, then admin, the same order as their texts in the ORed group.
    appendCondition(where, {client.text + QStringLiteral(" OR ") + admin.text, client.values + admin.values});
    // An agency always uses the view columns and vw_ views, whatever fViewsSupported says, and
    // none of the node's other conditions.
    return {viewColumns(state.fBridgeNetworking) + QStringLiteral(" ") + agencyFrom + QStringLiteral(" ")
                + where.text + QStringLiteral(" ") + orderByText,
            where.values};
}

BoundSql nodeStatement(const classRSV& tag, const ProgramState& state)
{
    const Dictionary& whereClauses = tag.dictWhereClauses();
    // Default types are added only when no condition selects by SubscriberType itself.
    const bool withDefaultTypes = !isSubscriberTypeSpecified(whereClauses);
    const QString typeCondition = withDefaultTypes ? defaultTypeCondition(state) : QString();

    BoundSql where{QStringLiteral(" WHERE "), {}};
    const QList<QString> keys = whereClauses.keys();
    // Example: keys a and b with default types give " WHERE (a)  AND (b)  AND (types)".
    for (int i = 0; i < keys.size(); ++i) {
        if (i > 0)
            where.text += QStringLiteral(" AND ");
        appendCondition(where, conditionOf(whereClauses, keys.at(i)));
    }
    // With no keys the type group alone follows WHERE; an empty dictionary cannot hold
    // SubscriberType, so WHERE never stands empty.
    if (withDefaultTypes)
        where.text += (keys.isEmpty() ? QStringLiteral("(") : QStringLiteral(" AND (")) + typeCondition
                      + QStringLiteral(")");

    // Columns and FROM clause are chosen from the same flag, so the d alias appears only where it
    // is joined.
    const QString columns = state.fViewsSupported ? viewColumns(state.fBridgeNetworking) : baseTableColumns();
    return {columns + QStringLiteral(" ") + dialingDomainFrom(state.fViewsSupported) + QStringLiteral(" ") + where.text
                + QStringLiteral(" ") + orderByText,
            where.values};
}

} // namespace

BoundSql constructSQLStringForSubscribers(classRSV& tag)
{
    BoundSql statement;
    Routine routine(QStringLiteral("[mdlTalvoDatabase]constructSQLStringForSubscribers"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        // One step: a statement that lost a part on the way must not be used.
        routine.step([&] {
            const ProgramState& state = programState();
            statement = tag.TypeOfNode() == nodetypeAgency ? agencyStatement(tag, state) : nodeStatement(tag, state);
        });
    });
    // Default-constructed when the step raised.
    return statement;
}

bool isSubscriberTypeSpecified(const Dictionary& whereClauses)
{
    bool specified = false;
    Routine routine(QStringLiteral("[mdlTalvoDatabase]isSubscriberTypeSpecified"), ErrorForm::BoundedWithStep);
    // False when the routine fails before the check.
    routine.run([&] { specified = whereClauses.exists(subscriberTypeKey); });
    return specified;
}

} // namespace talvo::rostavia
