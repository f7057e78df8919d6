#pragma once

#include "importcontrol/control/TalvoDirImport.h"

#include <QWidget>

#include <functional>

namespace talvo::rostavia {

// The import window: the host of the import control, which fills it and does all of the
// import work. It opens over the main window, keeps the control sized to itself, and,
// when the administrator closes it, goes away with its control and has the main window's
// subscriber grid read again, so that imported subscribers show.
class frmImport : public QWidget {
    Q_OBJECT
public:
    // Makes the import control on the window; throws a Failure when it cannot.
    using ControlMaker = std::function<QWidget*(QWidget* window)>;

    // The control made by its ProgID from the file the registry names.
    static QWidget* loadImportControl(QWidget* window);

    // Loads the window over the main window, not yet shown.
    frmImport(QWidget* mainWindow, std::function<void()> refreshSubscriberGrid,
              const ControlMaker& makeControl = loadImportControl);

    TalvoDirImport::_adImport& adImport1() { return *m_control; }

    // Hands the control the current language and starts it on the server.
    void startImportControl(const QString& serverName);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Four fifths of the main window's size, 1200 twips right of and below its corner.
    void centerDisplay(const QRect& mainWindow);

    QWidget* m_controlWidget = nullptr;
    TalvoDirImport::_adImport* m_control = nullptr;
    std::function<void()> m_refreshSubscriberGrid;
};

} // namespace talvo::rostavia
