/*
 * Holds the main window's status text and clears it with a single-shot timer. setStatus replaces
 * the text and drops or re-arms any pending clearing, and the timer's tick calls setStatus with an
 * empty text and no lifetime, so nothing is armed again.
 */
#include "rostavia/mainwindow/StatusLine.h"

#include "common/log/classLog.h"

namespace talvo::rostavia {

StatusLine::StatusLine(QObject* parent) : QObject(parent)
{
    m_clearTimer.setSingleShot(true);
    connect(&m_clearTimer, &QTimer::timeout, this, &StatusLine::tmrStatusBarClear_Timer);
}

void StatusLine::setStatus(const QString& text, qint16 seconds)
{
    const QString tag = QStringLiteral("setStatus");
    oLog().enterProc(tag);
    // Stopped first, so a clearing armed for an earlier text cannot blank this one.
    m_clearTimer.stop();
    m_text = text;
    emit textChanged(m_text);
    if (seconds > longestLifetime)
        oLog().log(QStringLiteral("Status text lifetime of ") + QString::number(seconds)
                       + QStringLiteral(" seconds is too long; the text stays until the next one"),
                   LogLevel::Error, tag);
    else if (seconds > 0)
        m_clearTimer.start(seconds * 1000);
    oLog().exitProc(tag);
}

void StatusLine::tmrStatusBarClear_Timer()
{
    const QString tag = QStringLiteral("tmrStatusBarClear_Timer");
    oLog().enterProc(tag);
    setStatus(QString());
    oLog().exitProc(tag);
}

} // namespace talvo::rostavia
