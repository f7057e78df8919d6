#pragma once

#include "platform/database/Connection.h"

#include <QStringList>

namespace talvo::objectcontrol {

class WizardContext;

// The display names of the source server's call routing rules that still send calls to
// the object: for a subscriber, to its primary call handler ("SubscriberPCHObjectId"),
// else to the object itself ("ObjectId"). In the server's order; a rule without a name
// is logged and left out. A look-up that fails is logged and finds none. Nothing is
// changed: the rules are the administrator's to change.
QStringList routingRulesTo(const WizardContext& context, const db::Connection& conn);

} // namespace talvo::objectcontrol
