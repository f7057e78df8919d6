#pragma once

#include "objectcontrol/wizard/WizardEngine.h"
#include "objectcontrol/wizard/WizardPage.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace talvo::objectcontrol {

// The page that performs the operation: it lists what is about to happen and writes
// the decisions to the log, runs the engine on Next with its status line and bar, and
// hands over to the finished page. While the engine runs, Cancel only asks it to stop
// before its next object and the close box waits for it; a failure that stops the
// engine ends the run on the finished page, which says so, never in a second run.
class ProgressPage : public WizardPage, public ProgressReporter {
    Q_OBJECT
public:
    ProgressPage(WizardRun& run, std::shared_ptr<WizardEngine> engine);

    const QString& title() const { return m_title; }
    const QString& description() const { return m_description; }
    // The operation, then the decisions by side.
    const QStringList& actions() const { return m_actions; }
    const QString& status() const { return m_status; }
    int progressValue() const { return m_value; }
    int progressMaximum() const { return m_maximum; }

    void updateStatus(const QString& strStatus, bool fIncrementProgress,
                      std::optional<int> vMaxProgress = std::nullopt) override;

signals:
    // The status line or the bar moved: the window shows it at once.
    void progressed();

protected:
    void onLoad() override;
    void onActivate() override;
    void onNext() override;
    void onCancel() override;
    void onCloseWindow() override;

private:
    void addActions();
    void dumpActionData() const;
    EngineResult runEngine();

    std::shared_ptr<WizardEngine> m_engine;
    QString m_title;
    QString m_description;
    QStringList m_actions;
    QString m_status;
    int m_value = 0;
    int m_maximum = 100;
    bool m_engineRunning = false;
    bool m_closeRequested = false;
};

} // namespace talvo::objectcontrol
