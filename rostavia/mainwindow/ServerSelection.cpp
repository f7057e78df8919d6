/*
 * Drives the server-choice dialog apart from its widgets: it lists the servers of a domain, lets
 * the user pick a listed server or type a name, and tests the chosen server before accepting it.
 * Confirmation takes two steps: the first confirm runs the connection test, and a later confirm
 * accepts the choice only while it is still tested. chooseListed, typeServer and refresh each
 * clear a passed test through resetChoice. Listing starts from a single-shot timer set in the
 * constructor, and each state change emits changed for the view.
 */
#include "rostavia/mainwindow/ServerSelection.h"

#include "common/localize/Localize.h"
#include "platform/EventPump.h"
#include "platform/ServerEnumeration.h"
#include "rostavia/mainwindow/LastUsedServer.h"
#include "rostavia/startup/ProgramState.h"

namespace talvo::rostavia {
namespace {

constexpr int listDelayMs = 100;

constexpr int selectServer = 1066;
constexpr int selectServerOfDomain = 1067;
constexpr int closingParenthesis = 1014;

constexpr int serversFound = 1002;
constexpr int attemptCaption = 1020;
constexpr int noServersFound = 1052;
constexpr int okCaption = 1057;
constexpr int retrievingServers = 1061;

QStringList enumeratedServers(const QString& domain)
{
    return platform::classServers().getServers(domain);
}

} // namespace

// Without a lister, servers come from the platform's server enumeration for the domain; the
// connection test has no default.
ServerSelection::ServerSelection(const QString& domain, ServerLister listServers, ConnectionTest testConnection,
                                 QObject* parent)
    : QObject(parent),
      strCurrentDomain(domain),
      m_listServers(listServers ? std::move(listServers) : enumeratedServers),
      m_testConnection(std::move(testConnection))
{
    // Listing waits for the event loop and at least 100 ms, so the dialog can appear before the
    // list call runs.
    m_listTimer.setSingleShot(true);
    m_listTimer.setInterval(listDelayMs);
    connect(&m_listTimer, &QTimer::timeout, this, &ServerSelection::listServersOnFirstTick);
    m_listTimer.start();
}

QString ServerSelection::caption() const
{
    if (strCurrentDomain.isEmpty())
        return myLoadString(selectServer);
    // With a domain, the caption places its name between two localized strings.
    return myLoadString(selectServerOfDomain) + strCurrentDomain + myLoadString(closingParenthesis);
}

QString ServerSelection::confirmCaption() const
{
    // The button reads as OK only once the current choice has passed a test.
    return myLoadString(m_choiceTested ? okCaption : attemptCaption);
}

void ServerSelection::listServersOnFirstTick()
{
    m_listTimer.stop();
    getServerList();
}

void ServerSelection::getServerList()
{
    emit busyChanged(true);
    showStatus(myLoadString(retrievingServers));
    // Events are processed so that the busy state and status text show before the lister runs.
    platform::EventPump::pump();

    m_servers = m_listServers(strCurrentDomain);
    m_servers.sort(Qt::CaseInsensitive);
    // Servers are sorted without regard to case. Three servers found give "3" followed by the
    // localized text, and none found gives its own message.
    m_status = m_servers.isEmpty() ? myLoadString(noServersFound)
                                   : QString::number(m_servers.size()) + myLoadString(serversFound);
    emit changed();
    emit busyChanged(false);
}

void ServerSelection::refresh()
{
    // Both the listed and the typed choice are dropped, the test is cleared, and confirm stays
    // disabled until a new choice is made.
    m_listedServer.clear();
    m_serverTyped = false;
    resetChoice(false);
    getServerList();
}

void ServerSelection::chooseListed(const QString& server)
{
    m_listedServer = server;
    m_serverTyped = false;
    resetChoice(true);
}

void ServerSelection::typeServer(const QString& text)
{
    m_typedServer = text;
    m_serverTyped = true;
    resetChoice(true);
}

void ServerSelection::testListed(const QString& server)
{
    m_listedServer = server;
    m_serverTyped = false;
    attemptConnection();
}

void ServerSelection::confirm()
{
    // Only a tested choice is accepted; otherwise this press runs the test.
    if (m_choiceTested)
        accept();
    else
        attemptConnection();
}

void ServerSelection::cancel()
{
    programState().fDialogCanceled = true;
    emit finished();
}

void ServerSelection::attemptConnection()
{
    // Both buttons are disabled while the test runs, so no second confirm or cancel can start
    // during it.
    m_confirmEnabled = false;
    m_cancelEnabled = false;
    emit changed();

    const QString server = chosenServer();
    // The test reports its progress through showStatus. Only a test that passes marks the choice
    // tested and records it in strSelectedServer.
    if (m_testConnection(server, [this](const QString& text) { showStatus(text); })) {
        m_choiceTested = true;
        strSelectedServer = server;
    }
    m_confirmEnabled = true;
    m_cancelEnabled = true;
    emit changed();
}

void ServerSelection::accept()
{
    ProgramState& state = programState();
    state.fDialogCanceled = false;
    // The server recorded is the current choice, which confirm accepts only once it has been
    // tested.
    state.strCurrentServer = chosenServer();
    rememberLastUsedServer(state.strCurrentServer);
    emit finished();
}

QString ServerSelection::chosenServer() const
{
    // A typed name counts from the moment it is typed, until a listed server is chosen or tested
    // again.
    return m_serverTyped ? m_typedServer : m_listedServer;
}

// Every change of the choice takes back a passed test.
void ServerSelection::resetChoice(bool confirmEnabled)
{
    m_choiceTested = false;
    m_confirmEnabled = confirmEnabled;
    emit changed();
}

void ServerSelection::showStatus(const QString& text)
{
    m_status = text;
    emit changed();
}

} // namespace talvo::rostavia
