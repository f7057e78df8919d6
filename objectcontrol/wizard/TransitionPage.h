#pragma once

#include "objectcontrol/wizard/WizardPage.h"

#include <QString>

namespace talvo::objectcontrol {

// The move's boundary: the pages before it decide about what stays on the source
// server, the pages after it about the moved object on the destination.
class TransitionPage : public WizardPage {
    Q_OBJECT
public:
    explicit TransitionPage(WizardRun& run);

    // Empty until the page is first shown.
    const QString& welcomeText() const { return m_welcome; }
    const QString& bodyText() const { return m_body; }

protected:
    void onActivate() override;

private:
    QString m_welcome;
    QString m_body;
};

} // namespace talvo::objectcontrol
