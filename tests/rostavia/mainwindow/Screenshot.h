#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace talvo::rostavia::test {

// Saves what the window shows as build/screenshots/<name>.png; true when it was saved.
inline bool saveScreenshot(QWidget& window, const QString& name)
{
    const QString folderPath = QStringLiteral(TALVO_BINARY_DIR "/screenshots");
    return QDir().mkpath(folderPath) && window.grab().save(folderPath + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace talvo::rostavia::test
