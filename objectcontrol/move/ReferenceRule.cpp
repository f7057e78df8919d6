/*
 * Reads and writes the four action columns of a row, and decides how a moved setting's action
 * reaches the destination. referenceInRow and writeReference move one ActionReference in and out
 * of the columns that an ActionColumns names. carryReference uses isReRouted to pick out actions
 * that send callers on through a listed conversation. It then re-points their target to the
 * destination id that isNonStandardObject fills in, or falls back to the administrator's decision
 * built by fromDecision.
 */
#include "objectcontrol/move/ReferenceRule.h"

#include "common/log/classLog.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/ActionTexts.h"

namespace talvo::objectcontrol {
namespace {

// The decision's object id goes through emptyToNull and its type through zeroToNull, as the
// destination's own procedure arguments do.
ActionReference fromDecision(const classTVC& decision)
{
    return {decision.nCustomAction, decision.strConversation, emptyToNull(decision.strObjectId),
            zeroToNull(decision.nObjectType)};
}

// A null action or conversation is never re-routed. The conversation is lowered before the lookup,
// so "PHGreeting" in a row matches "phgreeting" in the list.
bool isReRouted(const ActionReference& source, const QStringList& conversations)
{
    return !source.action.isNull() && source.action.toInt() == MarroTVC::actionSendCallerTo
        && !source.conversation.isNull() && conversations.contains(source.conversation.toString().toLower());
}

} // namespace

const ActionColumns destinationColumns{QStringLiteral("Action"), QStringLiteral("ConversationName"),
                                       QStringLiteral("DestinationObjectId"),
                                       QStringLiteral("DestinationObjectIdType")};
const ActionColumns afterMessageColumns{
    QStringLiteral("AfterMessageAction"), QStringLiteral("AfterMessageConversation"),
    QStringLiteral("AfterMessageObjectId"), QStringLiteral("AfterMessageObjectIdType")};

ActionReference referenceInRow(const db::Recordset& row, const ActionColumns& columns)
{
    const db::Fields fields = row.fields();
    return {fields.item(columns.action).value(), fields.item(columns.conversation).value(),
            fields.item(columns.targetId).value(), fields.item(columns.targetType).value()};
}

void writeReference(db::Recordset& row, const ActionColumns& columns, const ActionReference& reference)
{
    const db::Fields fields = row.fields();
    fields.item(columns.action).setValue(reference.action);
    fields.item(columns.conversation).setValue(reference.conversation);
    fields.item(columns.targetId).setValue(reference.targetId);
    fields.item(columns.targetType).setValue(reference.targetType);
}

// These lists must stay lower case, since isReRouted compares them with the lowered conversation.
const QStringList callHandlerConversations{QStringLiteral("phtransfer"), QStringLiteral("phgreeting")};
const QStringList callerInputConversations{QStringLiteral("phtransfer"), QStringLiteral("phgreeting"),
                                           QStringLiteral("ad"), QStringLiteral("chinterview")};

ActionReference carryReference(const ActionReference& source, const QStringList& conversations,
                               const classTVC& decision, const db::Connection& sourceConnection,
                               const db::Connection& destinationConnection, const QString& tag)
{
    // The checks run in order: an action that is not re-routed is returned unchanged; a missing id
    // or type falls back to the decision; a target that isNonStandardObject reports falls back to
    // it; an empty destinationId falls back to it too.
    if (!isReRouted(source, conversations))
        return source;
    if (source.targetId.isNull() || source.targetType.isNull()) {
        oLog().log(QStringLiteral("The action sends callers to no object; the destination's decision is used."),
                   LogLevel::Warning, tag);
        return fromDecision(decision);
    }
    QString destinationId;
    const auto type = static_cast<MarroTVC::enumObjectType>(source.targetType.toInt());
    if (isNonStandardObject(source.targetId.toString(), type, sourceConnection, destinationId, destinationConnection))
        return fromDecision(decision);
    if (destinationId.isEmpty()) {
        oLog().log(QStringLiteral("The destination has no handler of the standard alias that %1 is on the source; "
                                  "the destination's decision is used.")
                       .arg(source.targetId.toString()),
                   LogLevel::Warning, tag);
        return fromDecision(decision);
    }
    // Only the target id changes. The action, the conversation and the source's object type stand
    // as they were.
    ActionReference carried = source;
    carried.targetId = destinationId;
    return carried;
}

} // namespace talvo::objectcontrol
