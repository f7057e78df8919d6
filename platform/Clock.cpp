/*
 * Keeps one process-wide pointer to an installed clock and falls back to a function-local
 * SystemClock while none is set; SystemClock reads local time and blocks the calling thread.
 */
#include "platform/Clock.h"

#include <QThread>

namespace talvo::platform {
namespace {

Clock*& installedClock()
{
    static Clock* clock = nullptr;
    return clock;
}

} // namespace

Clock::~Clock() = default;

Clock& Clock::instance()
{
    static SystemClock systemClock;
    Clock* clock = installedClock();
    return clock != nullptr ? *clock : systemClock;
}

void Clock::install(Clock* clock)
{
    installedClock() = clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

void SystemClock::sleep(int milliseconds)
{
    // Zero or negative waits return at once.
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

} // namespace talvo::platform
