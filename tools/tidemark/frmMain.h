#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>

class QProgressBar;

namespace talvo::tidemark {

// The window of a run that is not hidden: "Performing Tidemark" with a progress bar and
// nothing else, no close button and no task-bar entry. Its timer, started when the
// window loads, ticks 500 ms later.
class frmMain : public QDialog {
    Q_OBJECT

public:
    explicit frmMain(std::function<void()> timerTick, QWidget* parent = nullptr);

    QProgressBar* ProgressBar1;
    QTimer Timer1;
};

} // namespace talvo::tidemark
