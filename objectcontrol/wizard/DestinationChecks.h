#pragma once

#include "platform/database/Connection.h"

#include <QString>
#include <QVariant>

namespace talvo::objectcontrol {

class WizardContext;

// Whether the destination server has dual phone system integration: any of its
// subscribers on switch 1. A failing query is raised to the caller.
bool checkMultiSwitch(const db::Connection& destination);

// The schema versions of a move's two servers, as texts such as "003.011"; empty for
// one that cannot be read.
struct SchemaVersions {
    QString source;
    QString destination;
};
SchemaVersions readSchemaVersions(const db::Connection& source, const db::Connection& destination);

// Why a subscriber with that legacy mailbox may not move between servers of those
// versions: a newer source (003.011 or later) offers bridge networking that an older
// destination lacks. Empty when it may move; a Null or empty mailbox never refuses.
QString schemaRefusal(const SchemaVersions& versions, const QVariant& legacyMailbox);

// Writes both versions into the context and answers for the context's subscriber.
QString checkSchemaCompatibility(WizardContext& context, const SchemaVersions& versions);

} // namespace talvo::objectcontrol
