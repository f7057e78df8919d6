/*
 * Builds and drives one shared splash window: a captioned frame holding a status label and a
 * progress bar, plus a one-second timer for an optional countdown. splash() makes the window on
 * first use and returns that same window until unloadSplash deletes it; the QPointer then reads
 * null, so the next call makes a new one. The constructor copies whatever texts are configured at
 * that moment, so later setSplashTexts calls reach only windows made afterwards. splashOn shows
 * the window, setMaxProgress and setCurrentProgress move the bar, and splashOff or the end of the
 * countdown hides it.
 */
#include "common/splash/frmSplash.h"

#include "platform/Failure.h"
#include "common/localize/Localize.h"
#include "platform/EventPump.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

namespace talvo {
namespace {

constexpr int countdownTickMilliseconds = 1000;
// Number of the Failure that setCurrentProgress raises for a value under the bar's minimum.
constexpr int invalidPropertyValue = 380;

// The main program's: its name over "Retrieving data from database, please wait...".
constexpr SplashTexts mainProgramTexts{1043, 1060};

// A function-local static, so the texts exist before any window is made and setSplashTexts can
// replace them first.
SplashTexts& configuredTexts()
{
    static SplashTexts texts = mainProgramTexts;
    return texts;
}

QPointer<frmSplash>& splashInstance()
{
    static QPointer<frmSplash> instance;
    return instance;
}

} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint),
      m_frame(new QGroupBox(this)),
      m_lblStatus(new QLabel(m_frame)),
      m_progressBar(new QProgressBar(m_frame)),
      m_timerDelay(new QTimer(this)),
      m_texts(configuredTexts())
{
    setObjectName(QStringLiteral("frmSplash"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFixedSize(492, 82);

    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setGeometry(10, 4, 472, 74);

    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setGeometry(16, 20, 441, 45);
    m_lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblStatus->setWordWrap(true);

    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    // The bar covers the lower part of the label (label 20 to 65, bar 40 to 65), so the second
    // line of a status text is hidden while the bar shows.
    m_progressBar->setGeometry(12, 40, 453, 25);
    m_progressBar->setMinimum(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();

    m_timerDelay->setObjectName(QStringLiteral("timerDelay"));
    connect(m_timerDelay, &QTimer::timeout, this, &frmSplash::timerDelay_Timer);

    setFormFonts(this);
    frmSplash_ControlInit();
}

void frmSplash::splashOn(const QString& strSplash, std::optional<qint16> nSecondsToDisplay)
{
    m_lblStatus->setText(strSplash);
    // Each new text starts without a bar; a caller calls setMaxProgress after splashOn to show
    // one.
    m_progressBar->hide();

    move(screen()->availableGeometry().center() - rect().center());
    show();
    // Painted before the caller's work keeps the thread busy.
    platform::EventPump::pump();

    // With 3 seconds the ticks at 1, 2 and 3 s take the count to 2, 1 and 0, and the third tick
    // hides the window; 0 hides it at the first tick. start() restarts a timer that is already
    // running, so any earlier countdown is dropped.
    if (nSecondsToDisplay) {
        m_nSecondsLeft = *nSecondsToDisplay;
        m_timerDelay->start(countdownTickMilliseconds);
    } else {
        m_timerDelay->stop();
        m_nSecondsLeft = -1;
    }
}

void frmSplash::setMaxProgress(qint32 MaxProgress)
{
    if (MaxProgress <= 0)
        return;
    m_progressBar->setMaximum(MaxProgress);
    m_progressBar->setValue(0);
    m_progressBar->show();
}

void frmSplash::setCurrentProgress(qint32 CurrentProgress)
{
    if (CurrentProgress < m_progressBar->minimum())
        throw Failure(invalidPropertyValue, QStringLiteral("Invalid property value"), objectName());
    // A value above the maximum is dropped without error, and the bar keeps its last value.
    if (CurrentProgress <= m_progressBar->maximum())
        m_progressBar->setValue(CurrentProgress);
}

void frmSplash::splashOff()
{
    m_timerDelay->stop();
    hide();
}

void frmSplash::frmSplash_ControlInit()
{
    m_frame->setTitle(myLoadString(m_texts.captionText));
    m_lblStatus->setText(m_texts.statusText ? myLoadString(*m_texts.statusText) : QString());
    m_frame->setToolTip({});
    m_lblStatus->setToolTip({});
}

void frmSplash::timerDelay_Timer()
{
    // Only a positive count goes down, so -1, the value without a countdown, never reaches 0 here.
    if (m_nSecondsLeft > 0)
        --m_nSecondsLeft;
    if (m_nSecondsLeft == 0)
        splashOff();
}

void setSplashTexts(const SplashTexts& texts)
{
    configuredTexts() = texts;
}

frmSplash& splash()
{
    // Never deleted at exit: the application tears its windows down itself.
    if (!splashInstance())
        splashInstance() = new frmSplash;
    return *splashInstance();
}

void unloadSplash()
{
    delete splashInstance();
}

} // namespace talvo
