#pragma once

#include <QFrame>

#include <optional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QTimer;

namespace talvo {

// What a splash window shows of its own, by number in the deliverable's string table:
// the frame caption, and the status text until a caller sets one (none: left empty).
struct SplashTexts {
    int captionText;
    std::optional<int> statusText;
};

// A small modeless status window for long pieces of work: a line of text, an optional
// progress bar, and an optional countdown after which it hides itself.
class frmSplash : public QFrame {
    Q_OBJECT
public:
    // With the texts that this deliverable gave its splash.
    explicit frmSplash(QWidget* parent = nullptr);

    // Shows the window with the text; with seconds it hides itself after about that
    // many seconds, without them it stays until splashOff.
    void splashOn(const QString& strSplash, std::optional<qint16> nSecondsToDisplay = std::nullopt);
    // Shows the bar, empty, with this maximum; 0 or less does nothing.
    void setMaxProgress(qint32 MaxProgress);
    // Moves the bar unless the value is above its maximum; a negative value raises a
    // Failure to the caller.
    void setCurrentProgress(qint32 CurrentProgress);
    // Stops any countdown and hides the window; it stays ready for the next use.
    void splashOff();
    // Sets the texts of the current language.
    Q_INVOKABLE void frmSplash_ControlInit();

    // One tick of the countdown; the timer runs it every second while counting.
    void timerDelay_Timer();
    qint16 nSecondsLeft() const { return m_nSecondsLeft; }

private:
    QGroupBox* m_frame;
    QLabel* m_lblStatus;
    QProgressBar* m_progressBar;
    QTimer* m_timerDelay;
    SplashTexts m_texts;
    qint16 m_nSecondsLeft = -1;
};

// Gives this deliverable's splash its own texts in place of the main program's; set
// before the window's first use.
void setSplashTexts(const SplashTexts& texts);

// The deliverable's splash window, made at its first use.
frmSplash& splash();
// Destroys the splash window at shut-down; the next use makes a new one.
void unloadSplash();

} // namespace talvo
