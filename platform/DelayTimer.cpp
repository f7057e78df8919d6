/*
 * Wraps a single-shot QTimer behind a process-wide hold switch. While holding, start adds the
 * timer to a shared list instead of starting the QTimer, and fireHeld later emits timeout for each
 * listed timer still marked. Letting go of the hold clears the list and the marks without firing
 * anything. stop, and so the destructor, take a timer out of the list.
 */
#include "platform/DelayTimer.h"

#include <QList>
#include <QPointer>

namespace talvo::platform {
namespace {

struct HeldTimers {
    bool holding = false;
    QList<DelayTimer*> active;
};

HeldTimers& heldTimers()
{
    static HeldTimers held;
    return held;
}

} // namespace

DelayTimer::DelayTimer(int milliseconds, QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(milliseconds);
    connect(&m_timer, &QTimer::timeout, this, &DelayTimer::timeout);
}

DelayTimer::~DelayTimer()
{
    stop();
}

bool DelayTimer::isActive() const
{
    return m_heldActive || m_timer.isActive();
}

void DelayTimer::start()
{
    HeldTimers& held = heldTimers();
    if (!held.holding) {
        m_timer.start();
        return;
    }
    // The flag keeps a timer listed only once, however often it is started while held.
    if (!m_heldActive)
        held.active.append(this);
    m_heldActive = true;
}

void DelayTimer::stop()
{
    m_timer.stop();
    if (m_heldActive)
        heldTimers().active.removeOne(this);
    m_heldActive = false;
}

void DelayTimer::hold(bool held)
{
    HeldTimers& timers = heldTimers();
    timers.holding = held;
    if (held)
        return;
    for (DelayTimer* timer : std::as_const(timers.active))
        timer->m_heldActive = false;
    timers.active.clear();
}

int DelayTimer::fireHeld()
{
    // A timer's handler may start, stop or destroy timers: of those active now, each
    // still active when its turn comes runs out.
    QList<QPointer<DelayTimer>> due;
    for (DelayTimer* timer : std::as_const(heldTimers().active))
        due.append(timer);
    int fired = 0;
    for (const QPointer<DelayTimer>& timer : std::as_const(due)) {
        if (timer.isNull() || !timer->m_heldActive)
            continue;
        // stop runs before the emit, so a handler can start the timer again and have it listed
        // anew.
        timer->stop();
        ++fired;
        emit timer->timeout();
    }
    return fired;
}

} // namespace talvo::platform
