/*
 * Collects the display names of the routing rules in vw_Rule whose ActionObjectId is the deleted
 * object, or a subscriber's primary call handler. Each stage runs as a step of one Routine. A
 * failed step while finding the target or opening the query returns at once with an empty list. A
 * failure on one row skips only that row, and the loop goes on.
 */
#include "objectcontrol/delete/RoutingRuleCheck.h"

#include "common/error/ErrorHandler.h"
#include "objectcontrol/interface/MarroTVC.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/WizardContext.h"
#include "platform/database/Recordset.h"

namespace talvo::objectcontrol {

QStringList routingRulesTo(const WizardContext& context, const db::Connection& conn)
{
    using K = WizardKeys;
    Routine routine(QStringLiteral("[mdlDeleteObject]changeRoutingRules"), ErrorForm::Bounded);
    QStringList names;
    routine.run([&] {
        // The object's type decides which id the rules are matched against, so a subscriber is
        // looked up by SubscriberPCHObjectId rather than by its own ObjectId.
        const bool subscriber = context.value(K::ObjectIdType) == MarroTVC::objecttypeSubscriber;
        QString target;
        if (!routine.step([&] {
                target = stripBraces(subscriber ? context.value(K::SubscriberPCHObjectId) : context.value(K::ObjectId));
            }))
            return;
        db::Recordset rules;
        if (!routine.step([&] {
                // The target is bound as the single query parameter, not joined into the SQL text,
                // and read through a static read-only cursor.
                rules.open(QStringLiteral("SELECT RoutingRuleObjectId, DisplayName, Action, ActionObjectHeader, "
                                          "ActionObjectType, ActionObjectId FROM [vw_Rule] WHERE ActionObjectId = ?"),
                           conn, db::CursorType::Static, db::LockType::ReadOnly, {target});
            }))
            return;
        // Checking the state as well as eof ends the loop on a recordset that is no longer open,
        // not only at its last row.
        for (; rules.state() == db::ObjectState::Open && !rules.eof(); rules.moveNext()) {
            routine.step([&] {
                const QVariant name = rules.fields().item(QStringLiteral("DisplayName")).value();
                // Raising inside the step skips the append below for this row only; the step's
                // result is ignored, so the loop moves on to the next rule.
                if (name.isNull())
                    raiseFailure(unspecifiedFailureNumber,
                                 QStringLiteral("The routing rule %1 has no name.")
                                     .arg(rules.fields().item(QStringLiteral("RoutingRuleObjectId")).value().toString()));
                names.append(name.toString());
            });
        }
    });
    // Holds the rows read before any failure, in the recordset's order, and is empty when the
    // look-up failed.
    return names;
}

} // namespace talvo::objectcontrol
