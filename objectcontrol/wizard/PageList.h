#pragma once

#include "objectcontrol/wizard/WizardContext.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <memory>

namespace talvo::objectcontrol {

class WizardPage;
class WizardRun;

// Marks the state from which on the run's decisions concern the destination side.
enum class StateMark { None, Boundary };

// The fixed sequence of pages of one wizard run and the moves through it. A builder
// adds the states in order; one page may stand in several states, and a page learns
// which one it serves from the state shown. The list shows a page by loading it on
// its first showing in the run and activating it on every showing; when the run ends,
// by Cancel or by Next on the last state, every loaded page is unloaded.
class PageList : public QObject {
    Q_OBJECT
public:
    explicit PageList(WizardRun& run);
    ~PageList() override;

    // servedSide: the side a page that serves both reads from the state. The boundary
    // state and those after it file decisions under "DestinationSystem_" keys.
    void addState(std::shared_ptr<WizardPage> page, WizardSide servedSide, StateMark mark = StateMark::None);

    // Shows the first state. A list without states, or without a boundary, is a fault
    // of its builder and is raised.
    void start();
    // Moves to the following state and returns its page, shown. After the last state
    // it ends the run as finished and returns none.
    WizardPage* nextState();
    // Moves to the preceding state and returns its page, shown; none on the first state.
    WizardPage* prevState();
    // Ends the run as cancelled.
    void cancelWizard();
    // Ends the run as finished.
    void finishWizard();

    bool hasStarted() const { return m_started; }
    bool hasEnded() const { return m_ended; }

    int stateCount() const { return static_cast<int>(m_states.size()); }
    int currentState() const { return m_current; }
    int boundaryState() const { return m_boundary; }
    WizardPage& currentPage() const { return pageAt(m_current); }
    WizardPage& pageAt(int state) const;
    // The side the shown state serves.
    WizardSide servedSide() const;
    // The side whose keys the shown state files decisions under.
    WizardSide decisionSide() const { return m_current < m_boundary ? WizardSide::Source : WizardSide::Destination; }

signals:
    // A page was shown: the one of the current state.
    void pageShown(talvo::objectcontrol::WizardPage& page);
    // The run has ended; every page is unloaded.
    void ended();

private:
    struct State {
        std::shared_ptr<WizardPage> page;
        WizardSide servedSide;
    };

    WizardPage* show(int state, const QString& routineTag);
    void end();

    WizardRun& m_run;
    QList<State> m_states;
    QSet<WizardPage*> m_loaded;
    int m_current = 0;
    int m_boundary = -1;
    bool m_started = false;
    bool m_ended = false;
};

} // namespace talvo::objectcontrol
