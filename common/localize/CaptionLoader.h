#pragma once

#include <QString>

class QWidget;

namespace talvo {

// Runs the window's caption loader: its invokable method named after its class with the
// suffix appended, such as frmMain_ControlInit(). False when the window has none.
bool runCaptionLoader(QWidget& window, const QString& suffix);
// True when the window has such a caption loader.
bool hasCaptionLoader(const QWidget& window, const QString& suffix);

} // namespace talvo
