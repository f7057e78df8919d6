#pragma once

#include <QWidget>

#include <optional>

namespace talvo {

// The window in which the help pages are read. It stays open beside the program's
// windows, belongs to the window it was opened from and goes away when it is closed.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // A numeric topic is the page's anchor "topic<N>".
    HelpWindow(const QString& helpFile, std::optional<int> topic, QWidget* owner);
};

} // namespace talvo
