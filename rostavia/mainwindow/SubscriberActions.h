#pragma once

#include "objectcontrol/interface/MarroTVC.h"
#include "rostavia/mainwindow/MainMenus.h"
#include "rostavia/mainwindow/StatusLine.h"
#include "rostavia/mainwindow/SubscriberGrid.h"

#include <QObject>
#include <QString>

#include <functional>

namespace talvo::rostavia {

// Move Subscriber and Delete Subscriber: the grid's popup offers what the object control
// supports for the subscriber under the mouse, and the commands hand the chosen
// subscribers to the control's wizard, then tidy the connected server's lists, refresh
// the grid and offer the wizard's report.
class SubscriberActions : public QObject {
    Q_OBJECT
public:
    SubscriberActions(MainMenus& menus, SubscriberGrid& grid, StatusLine& status, std::function<void()> refreshGrid,
                      QObject* parent = nullptr);

    // The status line's text when a share keeps the subscriber from being moved; the help
    // page answers it.
    static inline const QString shareMessage =
        QStringLiteral("Move Subscriber not available because the Vandrel\\Zidodo Files directory is not shared "
                       "properly.  See the help file for more information.");

    // The control that runs the wizards; none leaves the popup empty.
    void setControl(MarroTVC::_TalvoObjectControl* control) { m_control = control; }

    // Decides from the recordset's current row which popup items are offered and how
    // they read; true when at least one is.
    bool checkResultPainMenus();

    void mnuMoveSubscriber_Click();
    void mnuDeleteSubscriber_Click();

private:
    struct Command;
    void run(const Command& command);
    void runForOne(const Command& command);
    void runForSeveral(const Command& command, int selected);
    // Tells the administrator how many subscribers the wizard could not process, when
    // any; answers that count.
    qint16 tellFailures(const QString& commandTag);
    void offerReport(const Command& command, const QString& report, const QString& namePart);
    // A move from the connected server shows on its lists only after replication.
    void tellAboutReplication(const QString& subject, const QString& server);

    MainMenus& m_menus;
    SubscriberGrid& m_grid;
    StatusLine& m_status;
    std::function<void()> m_refreshGrid;
    MarroTVC::_TalvoObjectControl* m_control = nullptr;
};

} // namespace talvo::rostavia
