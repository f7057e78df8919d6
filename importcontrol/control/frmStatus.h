#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QProgressBar;

namespace talvo::importcontrol {

// The control's status window: a status text and a progress bar in a frame, which the
// control's synchronisation wrapper drives. Nothing in the control shows it. One window
// serves the whole control; it is made hidden at its first use and stays until unloaded.
// The pointer turns to the hourglass when it moves over the window.
class frmStatus : public QDialog {
    Q_OBJECT

public:
    // The control's status window, made hidden when it is not there yet.
    static frmStatus& instance();
    // The control's status window when it is there.
    static frmStatus* loaded();
    // Destroys the window.
    static void unload();

    // The status text in the current language.
    Q_INVOKABLE void frmStatus_Auto_Init();
    void setStatus(const QString& text);
    // Shows the window with its progress bar, not modal and without an owner.
    void displayStatus();
    void hideStatus();

    QGroupBox* frameStatus;
    QLabel* lblStatus;
    QProgressBar* progressBar;
    // Kept hidden; nothing plays it.
    QLabel* animationSync;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    frmStatus();
};

} // namespace talvo::importcontrol
