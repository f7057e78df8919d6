/*
 * Builds the plain-text summary of a move or delete. header names the operation, the object or
 * object count, and the servers. changes lists each decision the context holds under a source
 * heading and, when asked, a destination heading, with labels taken from the wording's string
 * numbers.
 */
#include "objectcontrol/wizard/RunSummary.h"

#include "common/localize/Localize.h"
#include "objectcontrol/wizard/ActionTexts.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

constexpr int sourceChanges = 1136;
constexpr int destinationChanges = 1049;
constexpr int fromWord = 1004;
constexpr int toWord = 1005;
constexpr int objectsWord = 1257;

// Same order as SummaryWording::sourceLabels; each index pairs a key with its label.
const std::array<const ContextKey<classTVC>*, 7> sourceKeys = {
    &K::SourceSystem_Owner,         &K::SourceSystem_Recipient,     &K::SourceSystem_CallerInput,
    &K::SourceSystem_AfterMessage,  &K::SourceSystem_AfterGreeting, &K::SourceSystem_SubscriberExit,
    &K::SourceSystem_DirectoryHandler,
};
// Same order as destinationLabels, which differs from the order the report uses.
const std::array<const ContextKey<classTVC>*, 6> destinationKeys = {
    &K::DestinationSystem_CallerInput,   &K::DestinationSystem_COS,          &K::DestinationSystem_Schedule,
    &K::DestinationSystem_AfterMessage, &K::DestinationSystem_AfterGreeting, &K::DestinationSystem_SubscriberExit,
};
// Owner and recipient come first among the source decisions.
constexpr std::size_t handOverDecisions = 2;

template <std::size_t N>
QStringList linesOf(const WizardContext& context, const std::array<const ContextKey<classTVC>*, N>& keys,
                    const std::array<int, N>& labels, std::size_t first)
{
    QStringList lines;
    // Starting at first skips the hand-over decisions for non-subscribers. Keys the context does
    // not hold give no line.
    for (std::size_t i = first; i < N; ++i)
        if (context.holds(*keys.at(i)))
            lines.append(QLatin1Char('\t') + myLoadString(labels.at(i)) + formatAction(context.value(*keys.at(i))));
    return lines;
}

} // namespace

RunSummary::RunSummary(const WizardRun& run, const SummaryWording& wording) : m_run(run), m_wording(wording) {}

QString RunSummary::header(int objectCount) const
{
    // A run that is neither a move nor a delete gets an empty header.
    if (!m_run.isMove() && !m_run.isDelete())
        return {};
    const WizardContext& context = m_run.context;
    QString text;
    if (m_run.multipleObjects())
        text = myLoadString(m_run.isMove() ? m_wording.severalMoved : m_wording.severalDeleted) + QLatin1Char(' ')
               + QString::number(objectCount) + myLoadString(objectsWord);
    else
        text = myLoadString(m_run.isMove() ? m_wording.oneMoved : m_wording.oneDeleted) + context.value(K::ObjectName);
    // The source server is read from the first object, not from the run's context.
    text += myLoadString(fromWord) + m_run.firstObject().value(K::SourceSystem);
    if (m_run.isMove())
        text += myLoadString(toWord) + context.value(K::DestinationSystem);
    return text;
}

QStringList RunSummary::changes(bool withDestination) const
{
    // Whether to list owner and recipient depends only on the first object's type.
    const bool subscriber = m_run.firstObject().value(K::ObjectIdType) == MarroTVC::objecttypeSubscriber;
    QStringList lines{myLoadString(sourceChanges)};
    lines += linesOf(m_run.context, sourceKeys, m_wording.sourceLabels, subscriber ? 0 : handOverDecisions);
    if (withDestination) {
        lines.append(myLoadString(destinationChanges));
        lines += linesOf(m_run.context, destinationKeys, m_wording.destinationLabels, 0);
    }
    return lines;
}

} // namespace talvo::objectcontrol
