#pragma once

#include "importcontrol/control/PanelStatusBar.h"

#include <QPointer>
#include <QString>

namespace talvo::importcontrol {

// The one status bar that the control's routines write their progress into: that of the
// control made last. A status bar that has gone away with its control is let go.
class StatusBarHolder {
public:
    // The holder of the whole control.
    static StatusBarHolder& shared();

    // Keeps the status bar in place of the one kept before.
    void setStatusBarRef(PanelStatusBar* statusBar) { m_statusBar = statusBar; }
    // Writes the text into that panel (counted from 1) of the status bar kept; nothing
    // while none is kept.
    void setStatusBarText(const QString& text, int panel);

private:
    QPointer<PanelStatusBar> m_statusBar;
};

} // namespace talvo::importcontrol
