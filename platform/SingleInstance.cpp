/*
 * Keeps one instance of a program per user over a local socket. The first instance calls listen()
 * and serves the name; a later one uses earlierInstanceRuns() or activateEarlierInstance() to find
 * it and ask it to come to the front. The exchange is one text line each way: the later instance
 * sends the request and waits for the answer. Each connection the server accepts goes to
 * answerRequests, which runs the handler set by setActivationHandler and replies on the same
 * socket.
 */
#include "platform/SingleInstance.h"

#include "platform/Clock.h"
#include "platform/EventPump.h"

#include <QDateTime>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace talvo::platform {
namespace {

// Both messages end in a newline, so canReadLine() on either side tells when a whole message has
// arrived.
const QByteArray activationRequest = QByteArrayLiteral("activate\n");
const QByteArray activationAnswer = QByteArrayLiteral("activated\n");
// Each pass of the waiting loop sleeps this long before pumping events, so a 1000 ms timeout gives
// roughly 100 passes.
constexpr int pollIntervalMilliseconds = 10;

} // namespace

SingleInstance::SingleInstance(const QString& programName)
    // The user's runtime folder is private to the user, so no one else can take the
    // channel or listen in its place.
    : m_serverName(QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
                       .filePath(programName + QStringLiteral(".instance")))
{
    // One signal can stand for several waiting connections, so the queue is drained until it is
    // empty.
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection())
            answerRequests(socket);
    });
}

bool SingleInstance::earlierInstanceRuns() const
{
    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    // A timeout of zero means only a connection that is made at once counts; a channel left behind
    // by an ended instance gives false.
    return probe.waitForConnected(0);
}

bool SingleInstance::activateEarlierInstance(int timeoutMilliseconds)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    Clock& clock = Clock::instance();
    // With a timeout of zero or less the deadline is not later than now, so the loop never runs
    // and the result is false.
    const QDateTime deadline = clock.now().addMSecs(timeoutMilliseconds);
    bool sent = false;
    while (clock.now() < deadline) {
        // The answer is checked first, so a reply that arrived during the last sleep is not lost
        // to a state change; any other line gives false.
        if (socket.canReadLine())
            return socket.readLine() == activationAnswer;
        // The other side refused or closed the connection, so no answer can come.
        if (socket.state() == QLocalSocket::UnconnectedState)
            return false;
        // Connecting may still be under way on the first passes; the flag sends the request only
        // once.
        if (!sent && socket.state() == QLocalSocket::ConnectedState) {
            socket.write(activationRequest);
            socket.flush();
            sent = true;
        }
        clock.sleep(pollIntervalMilliseconds);
        EventPump::pump();
    }
    return false;
}

bool SingleInstance::listen()
{
    if (m_server.listen(m_serverName))
        return true;
    // A name in use that still answers belongs to a running instance, which must not be taken
    // over.
    if (m_server.serverError() != QAbstractSocket::AddressInUseError || earlierInstanceRuns())
        return false;
    // Only a name that no instance answers reaches here; its leftover entry is removed so that
    // listening can succeed.
    QLocalServer::removeServer(m_serverName);
    return m_server.listen(m_serverName);
}

void SingleInstance::setActivationHandler(ActivationHandler handler)
{
    m_activationHandler = std::move(handler);
}

void SingleInstance::answerRequests(QLocalSocket* socket)
{
    // Each socket frees itself once the asking instance disconnects.
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        while (socket->canReadLine()) {
            // Other lines, and any request that arrives before a handler is set, get no answer, so
            // the asking instance times out with false.
            if (socket->readLine() != activationRequest || !m_activationHandler)
                continue;
            m_activationHandler();
            socket->write(activationAnswer);
            socket->flush();
        }
    });
}

} // namespace talvo::platform
