#pragma once

#include "objectcontrol/wizard/WizardPage.h"
#include "platform/DelayTimer.h"

#include <QString>

namespace talvo::objectcontrol {

class WizardContext;

// The first page of both wizards: it greets the administrator and, half a second
// after it has loaded, checks that every object of the run may be removed from its
// server (the move removes it from the source too). Next opens only when the checks
// have passed; a refused run can only be cancelled.
class WelcomePage : public WizardPage {
    Q_OBJECT
public:
    explicit WelcomePage(WizardRun& run);

    const QString& welcomeText() const { return m_welcome; }
    const QString& bodyText() const { return m_body; }
    // What the checks found, a line for each step.
    const QString& status() const { return m_status; }

    // Runs once per load of the page, 500 ms after it.
    platform::DelayTimer& timerInitialDelay() { return m_timer; }
    void runPreChecks();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    static constexpr int initialDelayMilliseconds = 500;

    void checkSingleObject();
    void checkEveryObject();
    bool isExampleSubscriberMoved(const WizardContext& object) const;
    void passed();
    void setStatus(const QString& status);

    QString m_welcome;
    QString m_body;
    QString m_status;
    platform::DelayTimer m_timer{initialDelayMilliseconds};
};

} // namespace talvo::objectcontrol
