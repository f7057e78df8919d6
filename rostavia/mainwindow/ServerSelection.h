#pragma once

#include "rostavia/database/mdlTalvoDatabase.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace talvo::rostavia {

// What the server dialog does, without its widgets: it lists the servers of a domain
// shortly after it is made, takes a listed or typed server, lets it be confirmed only
// after a test connection to it succeeded, and then makes it the current server and
// remembers it for the next start. The dialog shows this state and forwards its
// controls' events here; tests drive it directly.
class ServerSelection : public QObject {
    Q_OBJECT
public:
    using ServerLister = std::function<QStringList(const QString& domain)>;
    using ConnectionTest = std::function<bool(const QString& server, const StatusBox& statusBox)>;

    // The servers come from the network's enumeration and are tested with
    // checkIfTalvoServer unless others are given.
    explicit ServerSelection(const QString& domain, ServerLister listServers = {},
                             ConnectionTest testConnection = checkIfTalvoServer, QObject* parent = nullptr);

    // The last server whose test connection succeeded here.
    QString strSelectedServer;
    // The domain whose servers are listed.
    QString strCurrentDomain;

    // Sorted without regard to case.
    const QStringList& servers() const { return m_servers; }
    const QString& status() const { return m_status; }
    // "Select Talvo Server (Domain: <domain>)", or without the domain part while the
    // domain is unknown.
    QString caption() const;
    QString confirmCaption() const;
    bool confirmEnabled() const { return m_confirmEnabled; }
    bool cancelEnabled() const { return m_cancelEnabled; }
    // True once the current choice has passed its test, so that confirming accepts it.
    bool choiceTested() const { return m_choiceTested; }

    // One shot, 100 ms, running from creation: its first tick lists the servers.
    QTimer& tmrGetServers() { return m_listTimer; }
    void listServersOnFirstTick();

    void getServerList();
    void refresh();
    void chooseListed(const QString& server);
    void typeServer(const QString& text);
    // A double-click on a listed server tests it at once.
    void testListed(const QString& server);
    // The default button: tests the choice, or accepts it once tested.
    void confirm();
    void cancel();

signals:
    // Something the dialog shows has changed.
    void changed();
    // The listing runs (the dialog shows a wait cursor meanwhile).
    void busyChanged(bool busy);
    // OK or Cancel: the dialog is to be hidden.
    void finished();

private:
    void attemptConnection();
    void accept();
    QString chosenServer() const;
    void resetChoice(bool confirmEnabled);
    void showStatus(const QString& text);

    ServerLister m_listServers;
    ConnectionTest m_testConnection;
    QTimer m_listTimer;
    QStringList m_servers;
    QString m_status;
    QString m_listedServer;
    QString m_typedServer;
    bool m_serverTyped = false;
    bool m_choiceTested = false;
    bool m_confirmEnabled = false;
    bool m_cancelEnabled = true;
};

} // namespace talvo::rostavia
