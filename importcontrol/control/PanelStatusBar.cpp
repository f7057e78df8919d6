/*
 * Builds the status bar's labels once and reaches them by a panel number counted from 1. Any
 * number outside 1 to panelCount is ignored.
 */
#include "importcontrol/control/PanelStatusBar.h"

#include <QLabel>

namespace talvo::importcontrol {

PanelStatusBar::PanelStatusBar(int panelCount, QWidget* parent) : QStatusBar(parent)
{
    for (int panel = 1; panel <= panelCount; ++panel) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(panel));
        // Stretch 1 for the first panel and 0 for the rest, so only the first grows.
        addWidget(label, panel == 1 ? 1 : 0);
        m_panels.append(label);
    }
}

void PanelStatusBar::setPanelText(int panel, const QString& text)
{
    if (QLabel* label = panelAt(panel))
        label->setText(text);
}

QString PanelStatusBar::panelText(int panel) const
{
    const QLabel* label = panelAt(panel);
    return label ? label->text() : QString();
}

QLabel* PanelStatusBar::panelAt(int panel) const
{
    return panel >= 1 && panel <= panelCount() ? m_panels.at(panel - 1) : nullptr;
}

} // namespace talvo::importcontrol
