#pragma once

#include "objectcontrol/wizard/PageList.h"
#include "objectcontrol/wizard/WizardPageDialog.h"

#include <QApplication>
#include <QList>
#include <QTimer>

#include <functional>

namespace talvo::objectcontrol::test {

// Acts as the administrator on the windows of a run shown modally: step i runs on the
// active page window once the page list has shown its (i + 1)-th page.
class ModalScript {
public:
    using Step = std::function<void(WizardPageDialog& window)>;

    ModalScript(PageList& pages, QList<Step> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&pages, &PageList::pageShown, &m_timer, [this] { ++m_shown; });
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { act(); });
        m_timer.start(5);
    }

    int stepsTaken() const { return m_next; }

private:
    void act()
    {
        auto* window = qobject_cast<WizardPageDialog*>(QApplication::activeModalWidget());
        if (window == nullptr || m_next >= m_steps.size() || m_next >= m_shown)
            return;
        m_steps.at(m_next++)(*window);
    }

    QList<Step> m_steps;
    QTimer m_timer;
    int m_shown = 0;
    int m_next = 0;
};

} // namespace talvo::objectcontrol::test
