#pragma once

#include "rostavia/mainwindow/NetworkTreeModel.h"

#include <QModelIndex>
#include <QString>

namespace talvo::rostavia {

// Builds the network tree as the connected server's database sees it: the root, the
// dialing domains (and lone servers), their servers and, by the view mode, the servers'
// delivery locations or the connected server's agencies. Every node gets a classRSV
// whose conditions and statement list the node's subscribers. Values from the
// database reach every statement as bound values.
class NetworkTreeBuilder {
public:
    explicit NetworkTreeBuilder(NetworkTreeModel& tree) : m_tree(tree) {}

    // Empties the tree, adds the root and builds every level below it; returns the root.
    QModelIndex build();

    // The levels, each calling the next for every node it adds.
    void addDialingDomains(const QModelIndex& root);
    void addTalvoServers(const QModelIndex& dialingDomainNode);
    void addDeliveryLocations(const QModelIndex& serverNode);
    void addAgencies(const QModelIndex& serverNode);

    // Gives the node's tag its own level condition (kinds 1, 2, 4 and 5) and its
    // subscriber statement (every kind).
    void setNodesSQLString(const QModelIndex& node);

    // Makes or reuses the search-results node under the root for the program's search
    // request: a copy of the request becomes its tag, with the level condition of the
    // node the search started from added, as a search-results request with its statement
    // built. Returns the node.
    QModelIndex addSearchResult();

    // The key of the connected server's node; cleared by every build, so it stays empty
    // when the build did not meet the connected server.
    const QString& strConnectedServerKey() const { return m_strConnectedServerKey; }

private:
    NetworkTreeModel& m_tree;
    QString m_strConnectedServerKey;
};

} // namespace talvo::rostavia
