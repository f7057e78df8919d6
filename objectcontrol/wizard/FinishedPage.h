#pragma once

#include "objectcontrol/wizard/WizardPage.h"

#include <QString>

namespace talvo::objectcontrol {

// The last page of both wizards: which wizard finished, and a summary of the decisions
// carried out (or of why the operation stopped, of the objects it could not process
// and of the warnings about those it did). Finish ends the run; Cancel and the close
// box end it as Finish does, Back cannot be pressed.
class FinishedPage : public WizardPage {
    Q_OBJECT
public:
    explicit FinishedPage(WizardRun& run);

    const QString& finishedText() const { return m_finished; }
    const QString& bodyText() const { return m_body; }
    const QString& summary() const { return m_summary; }

protected:
    void onLoad() override;
    void onActivate() override;
    void onNext() override;
    void onCancel() override;
    void onCloseWindow() override;

private:
    void initText();
    void displayActionsTaken();

    QString m_finished;
    QString m_body;
    QString m_summary;
};

} // namespace talvo::objectcontrol
