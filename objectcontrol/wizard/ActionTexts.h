#pragma once

#include "objectcontrol/interface/classTVC.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace talvo::objectcontrol {

// The one-line text of a decision that callers put after a label of their own, so it
// begins with a separator: " " and the name for no action, " -- " and the action for
// ignoring a key or hanging up, otherwise " -- ", the action and its target (the
// conversation for a decision without an object), with a note for the greeting and
// transfer conversations.
QString formatAction(const classTVC& decision);

// How the log's dictionary dump and the decision log write a context item of the
// wizard's own types: a decision as its text, the changed objects as "Dictionary...",
// a report as "XML document"; none for other items.
std::optional<QString> contextItemText(const QVariant& item);

// Web administration links: an address on the server itself, of the page that shows
// the object of that type (its name for a schedule, its id otherwise), ending in
// "&NavWidth=205"; the server's start page for type 95; empty for a type without a
// page. The variable parts are percent-encoded.
QString generateHREF(const QString& strName, const QString& strObjectId, const QString& server, qint32 nObjectType);
// The id with its braces, hyphens and anything else but letters and digits
// percent-encoded: "{AB-CD}" gives "%7BAB%2DCD%7D".
QString urlEncodeGuid(const QString& id);
// The page of the server's call routing rules.
QString routingRulesAddress(const QString& server);

// Procedure parameter values that reach the server as SQL NULL when empty or zero.
QVariant emptyToNull(const QString& text);
QVariant zeroToNull(qint32 number);

} // namespace talvo::objectcontrol
