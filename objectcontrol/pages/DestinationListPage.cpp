/*
 * Defines the class of service and schedule lists and the page logic that shows them. onActivate
 * builds the texts for the destination server named in the run's context, and sets the page up
 * again when that server differs from the one last read. setUp drops any decision filed for the
 * earlier server, reads the list through the destination connection and preselects an entry.
 * onNext files the chosen entry's name and id under the list's topic, and onUnload forgets
 * everything, so the next loading reads afresh.
 */
#include "objectcontrol/pages/DestinationListPage.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "objectcontrol/pages/ServerRows.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

constexpr int wizardCaption = 1083;
constexpr int destinationTitle = 1050;

// Compared with lower-cased names, so the match ignores case.
const QString defaultSubscriber = QStringLiteral("default subscriber");

} // namespace

const DestinationList DestinationList::classesOfService{
    QStringLiteral("frmCOS"),
    QStringLiteral("optionCOS"),
    QStringLiteral("comboCOS"),
    QStringLiteral("populateCOS"),
    QStringLiteral("SELECT CosObjectId, TextName FROM vw_Cos ORDER BY TextName"),
    Preselection::LastDefaultSubscriber,
    DecisionTopic::ClassOfService,
    MarroTVC::actionUseExistingCOS,
    MarroTVC::objecttypeCOS,
    QStringLiteral(" - Class of Service"),
    1158,
    1182,
    1183,
    1277,
    false,
};

const DestinationList DestinationList::schedules{
    QStringLiteral("frmSchedules"),
    QStringLiteral("optionSchedule"),
    QStringLiteral("comboSchedule"),
    QStringLiteral("populateSchedules"),
    QStringLiteral("SELECT ScheduleObjectId, DisplayName FROM vw_Schedule ORDER BY DisplayName"),
    Preselection::First,
    DecisionTopic::Schedule,
    MarroTVC::actionUseExistingSchedule,
    MarroTVC::objecttypeSchedule,
    QStringLiteral(" - Schedules"),
    1159,
    1180,
    1181,
    1278,
    true,
};

// Example: for "Staff", "Default Subscriber", "default subscriber 2", LastDefaultSubscriber scans
// from the end and returns 2; with no match, or under First, the result is 0.
int preselectedEntry(Preselection rule, const QStringList& names)
{
    if (names.isEmpty())
        return -1;
    if (rule == Preselection::LastDefaultSubscriber)
        for (qsizetype entry = names.size() - 1; entry >= 0; --entry)
            if (names.at(entry).toLower().contains(defaultSubscriber))
                return static_cast<int>(entry);
    return 0;
}

DestinationListPage::DestinationListPage(WizardRun& run, const DestinationList& list)
    : WizardPage(run, list.formName), m_list(list)
{
}

void DestinationListPage::onActivate()
{
    const QString destination = run().context.value(WizardKeys::DestinationSystem);
    // The texts are rebuilt at every showing, even when the list and the choice are kept.
    initText(destination);
    // A list read for another server holds no id this one knows.
    if (m_setUpFor != destination)
        setUp(destination);
    setNextEnabled(m_chosen >= 0);
    if (m_list.focusOnNext)
        emit nextFocusRequested();
}

void DestinationListPage::initText(const QString& destination)
{
    setCaption(myLoadString(wizardCaption));
    m_title = myLoadString(destinationTitle) + destination + m_list.titleEnding;
    m_description = myLoadString(m_list.description);
    m_guidance = myLoadString(m_list.guidance);
    emit changed();
}

void DestinationListPage::setUp(const QString& destination)
{
    // A choice filed for an earlier server names an object this one does not have.
    if (m_setUpFor)
        run().context.remove(*WizardKeys::decision(m_list.topic, WizardSide::Destination));
    m_decision = classTVC();
    m_decision.nCustomAction = m_list.action;
    m_decision.nObjectType = m_list.objectType;
    m_chosen = -1;
    m_entries = readList();
    m_setUpFor = destination;
    m_listNote = m_entries.isEmpty() ? myLoadString(m_list.emptyNote) : QString();

    QStringList names;
    for (const ListEntry& entry : std::as_const(m_entries))
        names.append(entry.name);
    // selectEntry ignores -1, so an empty list leaves no entry chosen and Next disabled.
    selectEntry(preselectedEntry(m_list.preselection, names));
}

QList<ListEntry> DestinationListPage::readList()
{
    Routine routine(tag(m_list.readRoutine), ErrorForm::Bounded);
    QList<ListEntry> entries;
    routine.run([&] {
        const bool read = routine.step([&] {
            // Column 0 is the id and column 1 the name, in the order the query selects them.
            for (const ServerRow& row : readServerRows(m_list.query, run().destinationConnection))
                entries.append({row.value(1).toString(), row.value(0).toString()});
        });
        // A list cut short by a failure is no list to choose from.
        if (!read)
            entries.clear();
    });
    return entries;
}

void DestinationListPage::chooseEntry(int entry)
{
    Routine routine(tag(m_list.listControl + QStringLiteral("_Click")), ErrorForm::Unbounded);
    selectEntry(entry);
    setNextEnabled(m_chosen >= 0);
}

void DestinationListPage::selectEntry(int entry)
{
    // An index out of range leaves the earlier choice unchanged.
    if (entry < 0 || entry >= m_entries.size())
        return;
    m_chosen = entry;
    m_decision.strName = m_entries.at(entry).name;
    m_decision.strObjectId = m_entries.at(entry).objectId;
    emit changed();
}

void DestinationListPage::onUnload()
{
    m_entries.clear();
    m_chosen = -1;
    m_decision = classTVC();
    m_listNote.clear();
    // Clearing m_setUpFor makes the next showing read the list again, even for the same server.
    m_setUpFor.reset();
}

void DestinationListPage::onNext()
{
    // Next is disabled without a choice; the run never gets an empty id.
    if (m_chosen < 0)
        return;
    // The decision is stored first, so it is already filed when the base class handles Next.
    run().storeDecision(m_list.topic, m_decision);
    WizardPage::onNext();
}

} // namespace talvo::objectcontrol
