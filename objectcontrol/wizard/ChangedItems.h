#pragma once

#include "objectcontrol/interface/classTVC.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

namespace talvo::objectcontrol {

// The objects that the server's procedures changed while one object was processed:
// one record per operation, table and object (classChangedObjects::generateKey).
class ChangedItems {
public:
    // Keeps the record; false, and the record dropped, when one of the same key is
    // there already (the first one stays).
    bool add(const classChangedObjects& record)
    {
        const QString key = record.generateKey();
        if (m_records.contains(key))
            return false;
        m_records.insert(key, record);
        return true;
    }

    bool isEmpty() const { return m_records.isEmpty(); }
    int count() const { return static_cast<int>(m_records.size()); }

    // By their keys compared code unit by code unit: grouped by operation, then by
    // table and object id.
    QList<classChangedObjects> inKeyOrder() const { return m_records.values(); }

private:
    QMap<QString, classChangedObjects> m_records;
};

} // namespace talvo::objectcontrol

Q_DECLARE_METATYPE(talvo::objectcontrol::ChangedItems)
