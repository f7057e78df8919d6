/*
 * Installs itself as the platform clock while it lives; sleep advances the fake time and counts it
 * instead of blocking.
 */
#include "tests/support/FakeClock.h"

namespace talvo::test {

FakeClock::FakeClock(QDateTime start)
    : m_now(std::move(start))
{
    platform::Clock::install(this);
}

FakeClock::~FakeClock()
{
    platform::Clock::install(nullptr);
}

void FakeClock::sleep(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    m_now = m_now.addMSecs(milliseconds);
    m_slept += milliseconds;
}

} // namespace talvo::test
