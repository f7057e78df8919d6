/*
 * Gives the control one holder, built on first use, that forwards panel text to the kept status
 * bar.
 */
#include "importcontrol/control/StatusBarHolder.h"

namespace talvo::importcontrol {

StatusBarHolder& StatusBarHolder::shared()
{
    static StatusBarHolder holder;
    return holder;
}

void StatusBarHolder::setStatusBarText(const QString& text, int panel)
{
    if (m_statusBar)
        m_statusBar->setPanelText(panel, text);
}

} // namespace talvo::importcontrol
