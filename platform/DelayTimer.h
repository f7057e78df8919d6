#pragma once

#include "platform/PlatformExport.h"

#include <QObject>
#include <QTimer>

namespace talvo::platform {

// A single-shot timer of the event loop, such as a window's "run this half a second
// after loading". Tests hold every such timer: while held, a started timer does not run
// out by itself but stays active until the test fires it, so that what a test sees never
// depends on how fast the machine reaches its next event.
class TALVO_PLATFORM_EXPORT DelayTimer : public QObject {
    Q_OBJECT
public:
    explicit DelayTimer(int milliseconds, QObject* parent = nullptr);
    ~DelayTimer() override;

    int interval() const { return m_timer.interval(); }
    bool isActive() const;
    // Starts the delay again from its beginning.
    void start();
    void stop();

    // Holds (or lets go of) every delay timer of the process; letting go stops the
    // timers still held.
    static void hold(bool held);
    // Runs out every held timer that is active, as if its time had passed; answers how
    // many did.
    static int fireHeld();

signals:
    void timeout();

private:
    QTimer m_timer;
    bool m_heldActive = false;
};

} // namespace talvo::platform
