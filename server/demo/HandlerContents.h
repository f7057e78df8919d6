#pragma once

#include "server/demo/NetworkPlan.h"

#include <QMap>
#include <QString>

#include <optional>

namespace talvo::server::demo {

class BatchedInserts;
class Recordings;

// A call handler's caller-input keys, greetings and contact rules, and the notification
// devices, rules and indicator of a subscriber or template: what a template holds and
// gives every subscriber made from it.
class HandlerContents {
public:
    struct Handler {
        QString id;
        QString alias;
        QString extension;
    };

    // How a handler's contents differ from the standard ones.
    struct Choices {
        bool keyZeroLocked = false; // key 0 ignored and locked instead of reaching the operator
        QMap<QString, CallAction> keys;
        std::optional<CallAction> standardGreeting;
        bool recorded = false; // the Standard and Alternate greetings are recorded
        QString transferNumber; // the Alternate transfer rule's; empty: the rule stays off
        int standardReprompts = 0;
    };

    HandlerContents(BatchedInserts& rows, Recordings& recordings, QString server)
        : m_rows(rows), m_recordings(recordings), m_server(std::move(server))
    {}

    void writeHandlerContents(const Handler& handler, const Choices& choices);
    // Devices and rules of a subscriber or template, and its indicator "MWI-1" if it has one.
    // With a phone number the Work Phone device is active and its rule notifies it of
    // urgent messages.
    void writeNotifications(const QString& ownerId, const QString& extension, int switchId, bool withIndicator,
                            const QString& notificationPhone = {});

private:
    void writeKeys(const Handler& handler, const Choices& choices);
    void writeGreetings(const Handler& handler, const Choices& choices);
    void writeContactRules(const Handler& handler, const Choices& choices);
    QString standardHandler(const QString& alias) const;

    BatchedInserts& m_rows;
    Recordings& m_recordings;
    QString m_server;
};

} // namespace talvo::server::demo
