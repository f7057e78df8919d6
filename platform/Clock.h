#pragma once

#include "platform/PlatformExport.h"

#include <QDateTime>

namespace talvo::platform {

// Time of day and waiting. Everything that waits or stamps a time asks the installed
// clock, so that tests can move time on without sleeping.
class TALVO_PLATFORM_EXPORT Clock {
public:
    virtual ~Clock();
    virtual QDateTime now() const = 0;
    virtual void sleep(int milliseconds) = 0;

    // The clock of the process: the system clock unless a test installed another.
    static Clock& instance();
    // Installs a clock (not owned); nullptr puts the system clock back.
    static void install(Clock* clock);
};

class TALVO_PLATFORM_EXPORT SystemClock final : public Clock {
public:
    QDateTime now() const override;
    void sleep(int milliseconds) override;
};

} // namespace talvo::platform
