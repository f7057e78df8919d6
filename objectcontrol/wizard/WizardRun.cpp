/*
 * Implements WizardRun's object access, its failure and warning lines, and the filing of decisions
 * under side-dependent keys.
 */
#include "objectcontrol/wizard/WizardRun.h"

#include "common/error/ErrorHandler.h"
#include "objectcontrol/wizard/WizardPage.h"
#include "platform/xml/XmlDocument.h"

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

// "Alice Smith (asmith): " and the text.
QString objectLine(const WizardContext& context, const QString& text)
{
    // The line always names the object from the context, which holds the object in hand even in a
    // run over several objects.
    return context.value(K::ObjectName) + QStringLiteral(" (") + context.value(K::Alias) + QStringLiteral("): ")
           + text;
}

} // namespace

WizardRun::WizardRun(MarroTVC::enumWizardActions action, bool multipleObjects)
    : m_action(action), m_multipleObjects(multipleObjects), m_pages(*this)
{
}

WizardRun::~WizardRun() = default;

// In a run over several objects, this relies on objectRecords not being empty.
const WizardContext& WizardRun::firstObject() const
{
    return m_multipleObjects ? objectRecords.first() : context;
}

QList<const WizardContext*> WizardRun::objects() const
{
    if (!m_multipleObjects)
        return {&context};
    QList<const WizardContext*> records;
    for (const WizardContext& record : objectRecords)
        records.append(&record);
    return records;
}

const ContextKey<classTVC>& WizardRun::decisionKey(DecisionTopic topic) const
{
    // The key depends on the side of the state shown, so one topic files under different keys on a
    // move's source and destination states.
    const WizardSide side = m_pages.decisionSide();
    const ContextKey<classTVC>* key = WizardKeys::decision(topic, side);
    if (key == nullptr)
        raiseFailure(unspecifiedFailureNumber,
                     QStringLiteral("No decision of topic %1 is filed on the %2 side.")
                         .arg(static_cast<int>(topic))
                         .arg(side == WizardSide::Source ? QStringLiteral("source") : QStringLiteral("destination")));
    return *key;
}

void WizardRun::noteFailure(int index, const QString& why)
{
    // QMap::insert replaces an earlier failure line under the same index.
    failedObjects.insert(index, objectLine(context, why));
}

void WizardRun::noteWarning(int index, const QString& what)
{
    // A second warning of the object goes on its line.
    const auto noted = objectWarnings.find(index);
    // A later warning is appended after two spaces: warnings A then B give "Name (alias): A  B".
    if (noted == objectWarnings.end())
        objectWarnings.insert(index, objectLine(context, what));
    else
        *noted += QStringLiteral("  ") + what;
}

void WizardRun::storeDecision(DecisionTopic topic, const classTVC& decision)
{
    context.set(decisionKey(topic), decision);
}

} // namespace talvo::objectcontrol
