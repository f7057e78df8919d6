#pragma once

#include "platform/PlatformExport.h"

#include <QLocalServer>
#include <QString>

#include <functional>

namespace talvo::platform {

// Keeps a program to one instance per user: the first instance listens on a local
// channel named after the program in the user's runtime folder, and a later one asks
// it there to come to the front.
class TALVO_PLATFORM_EXPORT SingleInstance {
public:
    using ActivationHandler = std::function<void()>;

    explicit SingleInstance(const QString& programName);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when an earlier instance listens.
    bool earlierInstanceRuns() const;
    // Asks the earlier instance to come to the front, pumping events while it waits;
    // true when it answered within the time.
    bool activateEarlierInstance(int timeoutMilliseconds);
    // Takes the channel so that later instances reach this one; a channel left behind
    // by an instance that ended is taken over.
    bool listen();
    // What this instance does when a later one asks. Until one is set the request goes
    // unanswered, as there is nothing to bring to the front yet.
    void setActivationHandler(ActivationHandler handler);

    QString serverName() const { return m_serverName; }

private:
    void answerRequests(QLocalSocket* socket);

    QString m_serverName;
    QLocalServer m_server;
    ActivationHandler m_activationHandler;
};

} // namespace talvo::platform
