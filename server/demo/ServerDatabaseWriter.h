#pragma once

#include "server/demo/DemoIds.h"
#include "server/demo/HandlerContents.h"
#include "server/demo/NetworkPlan.h"

#include <QHash>
#include <QString>

namespace talvo::server::demo {

class BatchedInserts;
class Recordings;

// Writes what one server's database holds of a network: its identity and registry
// values, every location of the network, its own objects, and the subscribers and
// extensions of the other servers of its dialing domain.
class ServerDatabaseWriter {
public:
    ServerDatabaseWriter(const NetworkPlan& network, const ServerPlan& server, BatchedInserts& rows,
                         Recordings& recordings);

    void write();

private:
    void writeIdentity();
    void writeLocations();
    void writeSchedules();
    void writeClassesOfService();
    void writeTemplates();
    void writePublicLists();
    void writeSubscribers();
    void writeHandlers();
    void writePrivateLists();
    void writeRoutingRules();
    void writeAgencies();
    void writeDomainSubscribers();

    void writeSubscriber(const SubscriberPlan& subscriber);
    void writePrimaryCallHandler(const SubscriberPlan& subscriber, const TemplatePlan& from);
    void writeGlobalSubscriber(const SubscriberPlan& subscriber);
    void writeCallHandler(const HandlerPlan& handler);
    void writeInterviewHandler(const HandlerPlan& handler);
    void writeDirectoryHandler(const HandlerPlan& handler);
    void writeListMember(const QString& listAlias, const SubscriberPlan& member);
    void writeExtension(const QString& parentId, const QString& extension, int parentType, bool primary);

    QString id(ObjectKind kind, const QString& alias) const { return objectId(m_server.name, kind, alias); }
    QString primaryLocation() const;
    const SubscriberPlan& ownSubscriber(const QString& alias) const;

    const NetworkPlan& m_network;
    const ServerPlan& m_server;
    BatchedInserts& m_rows;
    Recordings& m_recordings;
    HandlerContents m_contents;
    QHash<QString, const SubscriberPlan*> m_ownSubscribers; // by alias in lower case
};

} // namespace talvo::server::demo
