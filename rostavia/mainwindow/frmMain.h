#pragma once

#include "rostavia/agencies/AgencyCommands.h"
#include "rostavia/mainwindow/MainWindowController.h"

#include <QMainWindow>
#include <QTimer>

class QLabel;
class QMenu;
class QSplitter;

namespace talvo::rostavia {

class NetworkTreeView;
class SubscriberGridView;

// Rostavia's main window: the network tree on the left, the subscriber grid on the
// right, a splitter between them, the menus and the status bar. What it does lives in
// MainWindowController; closing it ends the program.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    MainWindowController& controller() { return m_controller; }

    // Before the window is first shown: fonts, captions, size and place, the tree for
    // the connected server; ends the start-up splash and arms the silent update check.
    void Form_Load();

    // Captions in the current language; the language switch calls it for every loaded window.
    Q_INVOKABLE void frmMain_ControlInit();

    // One shot, 500 ms after loading: the silent update check.
    QTimer& tmrCheckVersion() { return m_checkVersionTimer; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void bindCommands();
    void centerDisplay();
    // The object control sits on the window for the whole run.
    void loadObjectControl();
    void showTimeOfDay();
    QMenu* hangMenu(QAction& title, const QList<QAction*>& items);

    MainWindowController m_controller;
    AgencyCommands m_agencyCommands;
    NetworkTreeView* tvMain = nullptr;
    SubscriberGridView* vsflexgridSubscribers = nullptr;
    QSplitter* m_splitter = nullptr;
    QLabel* m_statusText = nullptr;
    QLabel* m_timeOfDay = nullptr;
    QMenu* m_actionMenu = nullptr;
    QMenu* m_resultMenu = nullptr;
    QTimer m_checkVersionTimer;
    QTimer m_clockTimer;
};

// Makes the main window the one start-up shows: start-up's splash, load and show, and
// the answer to a later start of the program.
void installMainWindow();

} // namespace talvo::rostavia
