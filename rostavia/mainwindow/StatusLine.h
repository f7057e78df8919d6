#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace talvo::rostavia {

// The main window's status text, optionally cleared again after some seconds. Only the
// latest text counts: a new text stops a clearing that an earlier one left pending.
class StatusLine : public QObject {
    Q_OBJECT
public:
    // The clearing is counted in 16 bits of milliseconds.
    static constexpr qint16 longestLifetime = 32;

    explicit StatusLine(QObject* parent = nullptr);

    // Shows the text; with seconds above 0 it is cleared that many seconds later. A
    // lifetime above longestLifetime is logged and the text stays until the next one.
    void setStatus(const QString& text, qint16 seconds = 0);
    const QString& text() const { return m_text; }

    QTimer& tmrStatusBarClear() { return m_clearTimer; }
    // The clearing timer's tick.
    void tmrStatusBarClear_Timer();

signals:
    void textChanged(const QString& text);

private:
    QString m_text;
    QTimer m_clearTimer;
};

} // namespace talvo::rostavia
