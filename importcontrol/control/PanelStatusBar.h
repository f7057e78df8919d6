#pragma once

#include <QList>
#include <QStatusBar>
#include <QString>

class QLabel;

namespace talvo::importcontrol {

// The control's status bar: text panels side by side, counted from 1, the first taking
// the room the others leave.
class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit PanelStatusBar(int panelCount, QWidget* parent = nullptr);

    int panelCount() const { return static_cast<int>(m_panels.size()); }
    // A panel the bar does not have is left alone.
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;

private:
    QLabel* panelAt(int panel) const;

    QList<QLabel*> m_panels;
};

} // namespace talvo::importcontrol
