#pragma once

#include "common/util/Dictionary.h"
#include "rostavia/database/BoundSql.h"

#include <QString>

#include <memory>

namespace talvo::rostavia {

// The kind of a tree node.
enum enumNodeType : qint32 {
    nodetypeGlobal = 0,
    nodetypeDialingDomain = 1, // a dialing domain, or a lone server without one
    nodetypeHomeServer = 2,
    nodetypeSearchResults = 3,
    nodetypeDeliveryLocation = 4,
    nodetypeAgency = 5,
};

// The state of one place in the network tree: what it stands for, the conditions and
// query that list its subscribers and the grid columns hidden for its result. The
// program's search request is one as well.
//
// The two dictionaries can be shared: the reference setters take a dictionary that
// others hold too, and the getters hand out the stored dictionary itself.
class classRSV {
public:
    // A copy with dictionaries of its own: changing either leaves the other as it was.
    std::shared_ptr<classRSV> detachedCopy() const
    {
        auto copy = std::make_shared<classRSV>(*this);
        copy->setDictWhereClauses(dictWhereClauses());
        copy->setDictColumnsHidden(dictColumnsHidden());
        return copy;
    }

    // Delivery-location node: the location's DestinationType, 0 for a primary location.
    void setNLocationType(qint16 type) { m_nLocationType = type; }
    qint16 nLocationType() const { return m_nLocationType; }

    // Agency node: object ids of the agency's client and administrator classes of service.
    void setStrCOSClients(const QString& objectId) { m_strCOSClients = objectId; }
    QString strCOSClients() const { return m_strCOSClients; }
    void setStrCOSAdmin(const QString& objectId) { m_strCOSAdmin = objectId; }
    QString strCOSAdmin() const { return m_strCOSAdmin; }

    // Lower-case field names of the grid columns hidden for the current result.
    void setDictColumnsHidden(const Dictionary& columns) { m_dictColumnsHidden = std::make_shared<Dictionary>(columns); }
    void setDictColumnsHidden(std::shared_ptr<Dictionary> columns) { m_dictColumnsHidden = std::move(columns); }
    Dictionary& dictColumnsHidden() { return *m_dictColumnsHidden; }
    const Dictionary& dictColumnsHidden() const { return *m_dictColumnsHidden; }

    // Server node: Import User is offered.
    void setFImportAllowed(bool allowed) { m_fImportAllowed = allowed; }
    bool fImportAllowed() const { return m_fImportAllowed; }

    // The node's subscriber query.
    void setStrSQL(const BoundSql& sql) { m_strSQL = sql; }
    const BoundSql& strSQL() const { return m_strSQL; }

    // Dialing-domain node that stands for a lone server.
    void setFIsland(bool island) { m_fIsland = island; }
    bool fIsland() const { return m_fIsland; }

    // Search request: the text of the node the search started from.
    void setStrSearchLevel(const QString& level) { m_strSearchLevel = level; }
    QString strSearchLevel() const { return m_strSearchLevel; }

    // Condition key to a BoundSql condition: the conditions that select the subscribers.
    void setDictWhereClauses(const Dictionary& clauses) { m_dictWhereClauses = std::make_shared<Dictionary>(clauses); }
    void setDictWhereClauses(std::shared_ptr<Dictionary> clauses) { m_dictWhereClauses = std::move(clauses); }
    Dictionary& dictWhereClauses() { return *m_dictWhereClauses; }
    const Dictionary& dictWhereClauses() const { return *m_dictWhereClauses; }

    void removeAllWhereClauses() { m_dictWhereClauses->clear(); }

    void setTypeOfNode(enumNodeType type) { m_TypeOfNode = type; }
    enumNodeType TypeOfNode() const { return m_TypeOfNode; }

    // The node's subject: the dialing-domain name, the lone server's name, or the
    // delivery location's LocationObjectId.
    void setStrDialingDomain(const QString& subject) { m_strDialingDomain = subject; }
    QString strDialingDomain() const { return m_strDialingDomain; }

private:
    qint16 m_nLocationType = 0;
    QString m_strCOSClients;
    QString m_strCOSAdmin;
    std::shared_ptr<Dictionary> m_dictColumnsHidden = std::make_shared<Dictionary>();
    bool m_fImportAllowed = true;
    BoundSql m_strSQL;
    bool m_fIsland = false;
    QString m_strSearchLevel;
    std::shared_ptr<Dictionary> m_dictWhereClauses = std::make_shared<Dictionary>();
    enumNodeType m_TypeOfNode = nodetypeGlobal;
    QString m_strDialingDomain;
};

} // namespace talvo::rostavia
