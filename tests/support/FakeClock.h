#pragma once

#include "platform/Clock.h"

namespace talvo::test {

// A clock that stands still until a test moves it; sleeping moves it on. Installed
// for the lifetime of the object.
class FakeClock final : public platform::Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 12, 13), QTime(6, 23, 35)));
    ~FakeClock() override;

    QDateTime now() const override { return m_now; }
    void sleep(int milliseconds) override;

    void set(const QDateTime& now) { m_now = now; }
    void advance(int milliseconds) { m_now = m_now.addMSecs(milliseconds); }
    // Milliseconds slept since the clock was made.
    qint64 slept() const { return m_slept; }

private:
    QDateTime m_now;
    qint64 m_slept = 0;
};

} // namespace talvo::test
