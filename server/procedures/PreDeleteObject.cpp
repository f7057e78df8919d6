/*
 * Registers sp_PreDeleteObject, which re-points references to an object that is about to be
 * deleted. The targets are the object itself plus, for a subscriber, its call handler. For each
 * entry of references whose decision has an action, changeRows overwrites the four action columns
 * of the rows that point at a target, leaving out rows owned by a target. The keys of the changed
 * rows are gathered by kind in ChangedObjects, and its result is the procedure's answer.
 */
#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/ChangedObjects.h"
#include "server/procedures/ProcedureCatalog.h"

namespace talvo::server {
namespace {

// Compared against @ObjectType; only this value makes targetsOf add the subscriber's call handler.
constexpr int subscriberType = 1;

// One of the administrator's five decisions: what callers who were sent to the deleted
// object get instead. Its parameters are <prefix>Action, <prefix>ConversationName,
// <prefix><objectId> and <prefix><objectId>Type.
struct Decision {
    // The parameter-name prefix, for example "@CallerInput".
    QString prefix;
    // The suffix naming the destination parameter, which differs between decisions: "DestObjectId"
    // or "ObjectId".
    QString objectId;
    // The declared type of the decision's conversation parameter.
    SqlType conversationType;

    QString action() const { return prefix + QStringLiteral("Action"); }
    QString conversation() const { return prefix + QStringLiteral("ConversationName"); }
    // For example "@CallerInputDestObjectId" or "@SubExitObjectId".
    QString destination() const { return prefix + objectId; }
    // For example "@SubExitObjectIdType".
    QString destinationType() const { return prefix + objectId + QStringLiteral("Type"); }
};

// The first three decisions use "DestObjectId" with nvarchar conversations; the two exits below
// use "ObjectId" with varchar conversations.
const Decision callerInput{QStringLiteral("@CallerInput"), QStringLiteral("DestObjectId"), SqlType::nvarchar(64)};
const Decision afterMessage{QStringLiteral("@AfterMessage"), QStringLiteral("DestObjectId"), SqlType::nvarchar(64)};
const Decision afterGreeting{QStringLiteral("@AfterGreeting"), QStringLiteral("DestObjectId"), SqlType::nvarchar(64)};
const Decision subscriberExit{QStringLiteral("@SubExit"), QStringLiteral("ObjectId"), SqlType::varchar(64)};
const Decision directoryHandlerExit{QStringLiteral("@NameLookupHandlerExit"), QStringLiteral("ObjectId"),
                                    SqlType::varchar(64)};

// Rows that send callers somewhere: the four columns of their action, and the column
// naming the object the row belongs to (references an object holds to itself go with it).
struct Reference {
    // The table whose rows may point at the deleted object.
    QString table;
    // The column whose values changeRows returns for the changed rows.
    QString keyColumn;
    // The column that excludes self-references: for a row that is an object itself it equals
    // keyColumn, and for a row belonging to another object it is ParentObjectId.
    QString ownerColumn;
    QStringList actionColumns; // action, conversation, object id, object type
    // Points at one of the five Decision constants, which may be shared: CallHandler and
    // InterviewHandler both use afterMessage.
    const Decision* decision;
    // The kind under which the changed keys are recorded in ChangedObjects.
    ChangedObjectKind kind;
};

const QStringList destinationColumns{QStringLiteral("Action"), QStringLiteral("ConversationName"),
                                     QStringLiteral("DestinationObjectId"), QStringLiteral("DestinationObjectIdType")};
const QStringList afterMessageColumns{QStringLiteral("AfterMessageAction"),
                                      QStringLiteral("AfterMessageConversation"),
                                      QStringLiteral("AfterMessageObjectId"),
                                      QStringLiteral("AfterMessageObjectIdType")};
const QStringList exitColumns{QStringLiteral("ExitAction"), QStringLiteral("ExitConversation"),
                              QStringLiteral("ExitObjectId"), QStringLiteral("ExitObjectIdType")};

// Six tables take five decisions, because the after-message decision re-points both call handlers
// and interview handlers.
const QList<Reference> references{
    {QStringLiteral("MenuEntry"), QStringLiteral("MenuEntryObjectId"), QStringLiteral("ParentObjectId"),
     destinationColumns, &callerInput, {2, 3, 90}},
    {QStringLiteral("CallHandler"), QStringLiteral("CallHandlerObjectId"), QStringLiteral("CallHandlerObjectId"),
     afterMessageColumns, &afterMessage, {1, 1, 3}},
    {QStringLiteral("InterviewHandler"), QStringLiteral("InterviewHandlerObjectId"),
     QStringLiteral("InterviewHandlerObjectId"), afterMessageColumns, &afterMessage, {1, 2, 5}},
    {QStringLiteral("MessagingRule"), QStringLiteral("MessagingRuleObjectId"), QStringLiteral("ParentObjectId"),
     destinationColumns, &afterGreeting, {3, 4, 91}},
    {QStringLiteral("Subscriber"), QStringLiteral("SubscriberObjectId"), QStringLiteral("SubscriberObjectId"),
     exitColumns, &subscriberExit, {6, 5, 1}},
    {QStringLiteral("NameLookupHandler"), QStringLiteral("NameLookupHandlerObjectId"),
     QStringLiteral("NameLookupHandlerObjectId"), exitColumns, &directoryHandlerExit, {7, 6, 6}},
};

// Builds the procedure's 22 parameters: @ObjectId (required), @ObjectType, and then four
// parameters for each of the five decisions.
QList<ParameterDeclaration> declaration()
{
    QList<ParameterDeclaration> parameters{
        {QStringLiteral("@ObjectId"), SqlType::uniqueIdentifier(), std::nullopt},
        {QStringLiteral("@ObjectType"), SqlType::integer(), sqlNull},
    };
    // The order of this list fixes the order of the decision parameters in the declaration.
    for (const Decision* decision :
         {&callerInput, &afterMessage, &afterGreeting, &subscriberExit, &directoryHandlerExit})
        parameters += {
            {decision->action(), SqlType::integer(), sqlNull},
            {decision->conversation(), decision->conversationType, sqlNull},
            {decision->destination(), SqlType::uniqueIdentifier(), sqlNull},
            {decision->destinationType(), SqlType::integer(), sqlNull},
        };
    return parameters;
}

// "?, ?, ?" for so many values.
QString markersFor(qsizetype count)
{
    QStringList markers;
    // A count of zero gives an empty string; preDeleteObject never asks for zero, because targets
    // always holds @ObjectId.
    markers.fill(QStringLiteral("?"), count);
    return markers.join(QStringLiteral(", "));
}

// The object and, for a subscriber, its primary call handler: callers reach a
// subscriber through that handler.
QVariantList targetsOf(ProcedureCall& call)
{
    const QVariant objectId = call.argument(QStringLiteral("@ObjectId"));
    QVariantList targets{objectId};
    // A Null or missing @ObjectType converts to 0, so only the object itself is targeted.
    if (call.argument(QStringLiteral("@ObjectType")).toInt() != subscriberType)
        return targets;
    // The IS NOT NULL filter keeps a subscriber without a handler from adding a Null target.
    const db::ResultSet handler = call.database().execute(
        QStringLiteral("SELECT CallHandlerObjectId FROM Subscriber WHERE SubscriberObjectId = ? "
                       "AND CallHandlerObjectId IS NOT NULL"),
        {objectId});
    if (!handler.rows.isEmpty())
        targets.append(handler.rows.first().first());
    return targets;
}

// Re-points every reference to the object by the administrator's decisions. A decision
// without an action leaves its references as they are.
db::ResultSet preDeleteObject(ProcedureCall& call)
{
    // For a subscriber with a handler, the targets are {S, H}; otherwise they are just {S}.
    const QVariantList targets = targetsOf(call);
    // For two targets the markers are "?, ?", used in both IN lists of each condition.
    const QString targetList = markersFor(targets.size());
    ChangedObjects changed;
    for (const Reference& reference : references) {
        const Decision& decision = *reference.decision;
        // A decision without an action skips every table that uses it.
        if (call.argument(decision.action()).isNull())
            continue;
        // For MenuEntry with targets {S, H}, %1 becomes DestinationObjectId, %2 becomes
        // ParentObjectId and %3 becomes "?, ?". This matches keys that point at S or H, except
        // keys of S's or H's own menu; the IS NULL test keeps rows without an owner from dropping
        // out of the NOT IN test.
        const QString condition = QStringLiteral("%1 IN (%3) AND (%2 IS NULL OR %2 NOT IN (%3))")
                                      .arg(reference.actionColumns[2], reference.ownerColumn, targetList);
        // The four action columns are set to the decision's arguments for every row that meets the
        // condition. The bound values are targets + targets, one copy for each IN list, in the
        // order the markers appear.
        const QVariantList changedKeys = changeRows(
            call.database(),
            {reference.table, reference.keyColumn, reference.actionColumns,
             {call.argument(decision.action()), call.argument(decision.conversation()),
              call.argument(decision.destination()), call.argument(decision.destinationType())},
             condition, targets + targets});
        // Keys are collected per reference, so a kind whose table had no matches gets an empty
        // list from that reference.
        changed.add(reference.kind, changedKeys);
    }
    // The changed objects are the procedure's only answer.
    return changed.result();
}

// declaration() runs once, when this registration is initialised.
const ProcedureRegistration preDelete{{QStringLiteral("sp_PreDeleteObject"), declaration(), &preDeleteObject}};

} // namespace
} // namespace talvo::server
