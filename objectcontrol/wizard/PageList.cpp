/*
 * Keeps the wizard's list of states, moves the current index through it, and unloads the pages it
 * loaded when the run ends. show is the one path by which a state becomes current: it logs the
 * state, loads the page on its first showing, activates it and emits pageShown. end acts once,
 * whether reached through cancelWizard or finishWizard, and from then on nextState and prevState
 * return null.
 */
#include "objectcontrol/wizard/PageList.h"

#include "common/error/ErrorHandler.h"
#include "objectcontrol/wizard/WizardPage.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

// The tag of a routine: tagOf("start") gives "[mdlGenericObject]start".
QString tagOf(const char* routine)
{
    return QStringLiteral("[mdlGenericObject]") + QLatin1String(routine);
}

} // namespace

PageList::PageList(WizardRun& run) : m_run(run) {}

PageList::~PageList() = default;

void PageList::addState(std::shared_ptr<WizardPage> page, WizardSide servedSide, StateMark mark)
{
    // A null page is raised with the index the state would have taken.
    if (!page)
        raiseFailure(unspecifiedFailureNumber, QStringLiteral("State %1 of the wizard has no page.").arg(stateCount()));
    // The boundary is the index this state takes; a later state marked Boundary moves it there.
    if (mark == StateMark::Boundary)
        m_boundary = stateCount();
    m_states.append({std::move(page), servedSide});
}

WizardPage& PageList::pageAt(int state) const
{
    if (state < 0 || state >= stateCount())
        raiseFailure(unspecifiedFailureNumber, QStringLiteral("The wizard has no state %1.").arg(state));
    return *m_states.at(state).page;
}

WizardSide PageList::servedSide() const
{
    // QList::value gives a value-initialized State for an index out of range, so this returns its
    // servedSide instead of raising as pageAt does.
    return m_states.value(m_current).servedSide;
}

void PageList::start()
{
    if (m_states.isEmpty() || m_boundary < 0)
        raiseFailure(unspecifiedFailureNumber,
                     QStringLiteral("The wizard's page list has %1 states and no boundary.").arg(stateCount()));
    m_started = true;
    m_current = 0;
    show(0, tagOf("start"));
}

WizardPage* PageList::show(int state, const QString& routineTag)
{
    m_current = state;
    WizardPage& page = currentPage();
    oLog().log(QStringLiteral("State %1: ").arg(state) + page.formName(), LogLevel::Info, routineTag);
    // m_loaded holds pages by address, so a page standing in several states is loaded only once in
    // the run.
    if (!m_loaded.contains(&page)) {
        m_loaded.insert(&page);
        page.load();
    }
    page.activate();
    emit pageShown(page);
    return &page;
}

WizardPage* PageList::nextState()
{
    Routine routine(tagOf("nextState"), ErrorForm::Unbounded);
    if (m_ended)
        return nullptr;
    // Next on the last state ends the run as finished.
    if (m_current + 1 < stateCount())
        return show(m_current + 1, routine.tag());
    finishWizard();
    return nullptr;
}

WizardPage* PageList::prevState()
{
    Routine routine(tagOf("prevState"), ErrorForm::Unbounded);
    if (m_ended || m_current == 0)
        return nullptr;
    return show(m_current - 1, routine.tag());
}

void PageList::cancelWizard()
{
    Routine routine(tagOf("cancelWizard"), ErrorForm::Unbounded);
    // Set first, so that the pages closed below do not cancel again.
    m_run.cancelled = true;
    end();
}

void PageList::finishWizard()
{
    Routine routine(tagOf("finishWizard"), ErrorForm::Unbounded);
    end();
}

void PageList::end()
{
    // A second call, such as finishWizard after cancelWizard, does nothing.
    if (m_ended)
        return;
    m_ended = true;
    m_current = 0;
    // The set is taken out first, so m_loaded is already empty while the pages unload; only pages
    // that were loaded and still report isLoaded are unloaded.
    const QSet<WizardPage*> loaded = std::exchange(m_loaded, {});
    for (const State& state : std::as_const(m_states))
        if (loaded.contains(state.page.get()) && state.page->isLoaded())
            state.page->unload();
    emit ended();
}

} // namespace talvo::objectcontrol
