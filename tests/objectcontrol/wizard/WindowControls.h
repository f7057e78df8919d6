#pragma once

#include "objectcontrol/wizard/WizardPageDialog.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <string>

namespace talvo::objectcontrol::test {

// The window's control of that name and type; a missing one fails the test that asks.
template <typename Control>
Control& control(const QWidget& window, const char* name)
{
    auto* found = window.findChild<Control*>(QLatin1String(name));
    if (found == nullptr)
        throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

// The page's window, shown and painted.
inline std::unique_ptr<WizardPageDialog> shownWindowOf(WizardPage& page)
{
    std::unique_ptr<WizardPageDialog> window = page.makeView();
    window->show();
    QApplication::processEvents();
    return window;
}

} // namespace talvo::objectcontrol::test
