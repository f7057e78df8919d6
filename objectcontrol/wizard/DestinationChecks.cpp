/*
 * Answers whether a destination server can take a moved subscriber. checkMultiSwitch looks at the
 * destination's distinct switch ids. readSchemaVersions reads and logs both servers' schema
 * versions, and schemaRefusal compares the versions as text against the first schema with bridge
 * networking. checkSchemaCompatibility needs the versions from readSchemaVersions; it stores both
 * in the context and then answers for the context's subscriber.
 */
#include "objectcontrol/wizard/DestinationChecks.h"

#include "common/error/ErrorHandler.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/WizardContext.h"
#include "platform/database/Recordset.h"

namespace talvo::objectcontrol {
namespace {

const QString schemaCheckTag = QStringLiteral("[frmSelectDestination]checkSchemaCompatibility");
// The first schema with bridge networking.
const QString bridgeSchema = QStringLiteral("003.011");
const QString bridgeRefusal = QStringLiteral(
    "The subscriber being moved has Talvo Bridge networking features that are not available on the destination "
    "system.");

} // namespace

bool checkMultiSwitch(const db::Connection& destination)
{
    db::Recordset switches;
    switches.open(QStringLiteral("SELECT DISTINCT SwitchId FROM vw_Subscriber"), destination, db::CursorType::Static,
                  db::LockType::ReadOnly);
    // No rows means no subscribers on switch 1, so the answer is false without a search.
    if (switches.state() != db::ObjectState::Open || switches.eof())
        return false;
    return switches.find(QStringLiteral("SwitchId = 1"));
}

SchemaVersions readSchemaVersions(const db::Connection& source, const db::Connection& destination)
{
    Routine routine(schemaCheckTag, ErrorForm::BoundedWithStep);
    SchemaVersions versions;
    routine.run([&] {
        // The step numbers 1 and 2 tell the two servers' reads apart in the error handling.
        routine.step([&] { versions.source = getSchemaVersion(source); }, 1);
        routine.step([&] { versions.destination = getSchemaVersion(destination); }, 2);
        routine.log().log(QStringLiteral("Source Schema Version = ") + versions.source
                              + QStringLiteral("  Destination Schema Version = ") + versions.destination,
                          LogLevel::Info, routine.tag());
    });
    return versions;
}

QString schemaRefusal(const SchemaVersions& versions, const QVariant& legacyMailbox)
{
    // Versions are compared as text, which follows version order for fixed-width texts. Source
    // "003.011" against destination "003.009" is a downgrade that loses bridge networking, so a
    // subscriber with a non-empty legacy mailbox is refused. An empty, unread version sorts below
    // every other version.
    const bool downgrade = versions.source > versions.destination;
    const bool bridgeLost = versions.source >= bridgeSchema && versions.destination < bridgeSchema;
    // A Null mailbox and an empty one both count as no legacy mailbox.
    const bool bridgeSubscriber = !legacyMailbox.isNull() && !legacyMailbox.toString().isEmpty();
    return downgrade && bridgeLost && bridgeSubscriber ? bridgeRefusal : QString();
}

QString checkSchemaCompatibility(WizardContext& context, const SchemaVersions& versions)
{
    // Both versions are stored whether or not the move is refused.
    context.set(WizardKeys::SourceSystemSchemaVersion, versions.source);
    context.set(WizardKeys::DestinationSystemSchemaVersion, versions.destination);
    return schemaRefusal(versions, context.value(WizardKeys::SubscriberLegacyMailbox));
}

} // namespace talvo::objectcontrol
